// Turns the files of an asset tree (the source folder's "assets/" or "resources/") into bundle records.
//
// A file's extension says its kind: pictures give a texture and a sprite of the same name, ".sprite" a
// sprite cut from a picture that others may share, ".mat" a
// material, ".shader" a shader, ".mesh" a mesh, ".template" and ".scene" templates and scenes, ".json" and
// ".asset" data, fonts fonts, ".anim", ".controller" and ".navmesh" clips, animator controllers and baked
// navigation meshes, anything else text. References to other assets of the tree stay asset paths
// here; the caller places them in bundles. Templates and scenes keep their content as written: their
// references are the strings in it that name assets.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle/byte_io.h"
#include "engine/data/json.h"

namespace ormo::pack {

struct PendingReference {
  std::string asset_path;  // in the same tree, unless `bundle` is named
  engine::AssetKind kind;
  std::string bundle = {};  // named by the content ("ui/common.ab:UI/bg.png"); empty when it is not
};

struct ImportedRecord {
  engine::AssetKind kind;
  std::string name;  // the record's name in its bundle
  engine::Bytes bytes;
  std::vector<PendingReference> references;
};

struct ImportedAsset {
  std::string path;     // the asset path: the file's path in the tree, "UI/Login/LoginPanel.template"
  std::string display;  // the file as errors name it, "assets/UI/Login/LoginPanel.template"
  engine::AssetKind kind;
  std::vector<ImportedRecord> records;
};

// Settings files of pictures ("bg.png.json") are read with their picture and are no assets of their own.
engine::AssetKind KindOfFile(const std::string& path);
bool IsSettingsFile(const std::string& path, const std::vector<std::string>& all_paths);

class AssetImporter {
 public:
  enum class Naming {
    kAssetPath,  // records named "Assets/RawResources/" + path; scenes by their file's name
    kResource,   // records named by their path without its extension
  };

  // `display_root` prefixes file names in errors: "assets/".
  AssetImporter(std::filesystem::path root, std::string display_root, Naming naming);

  // Every file of the tree, in path order. Throws PackError.
  std::vector<ImportedAsset> ImportAll();

  // The record name the asset at `path` has.
  std::string RecordName(const std::string& path, engine::AssetKind kind) const;
  // The path of the tree's asset that `path` names, or "".
  std::string FindAsset(const std::string& path) const;

 private:
  ImportedAsset Import(const std::string& path);
  void ImportPicture(ImportedAsset& asset);
  // A ".sprite" file: a rectangle cut from a picture that other sprites may share ("sheet").
  void ImportSprite(ImportedAsset& asset);
  void ImportMaterial(ImportedAsset& asset);
  void ImportShader(ImportedAsset& asset);
  void ImportMesh(ImportedAsset& asset);
  void ImportJsonWithReferences(ImportedAsset& asset);
  void CheckObjects(const ImportedAsset& asset, const Json& json) const;
  void ImportWorldAsset(ImportedAsset& asset);

  engine::Bytes ReadFile(const std::string& path) const;

  std::filesystem::path root_;
  std::string display_root_;
  Naming naming_;
  std::vector<std::string> paths_;                   // sorted
  std::map<std::string, std::string> shader_paths_;  // shader name -> its file's asset path
};

}  // namespace ormo::pack
