// The loaders of the two modes without bundles. ResLoader reads the engine's packaged resource folder, where
// an asset is found by its path without extension. RawLoader is the development mode: its lookup names
// are project paths under "Assets/RawResources/", it reads no assets (its asynchronous single load answers
// null a frame later) and only its scene loading works. Scene loads of both run as jobs of the serial job
// queue. Main thread only.
#pragma once

#include <string>

#include "resources/loaders/i_loader.h"

namespace ormo::resources {

class ResLoader final : public BaseLoader {
 public:
  static constexpr double waitTime = 0.1;  // seconds between two progress reports of a scene load

  ResLoader();

  // The lookup name of a path: without its extension.
  static std::string FullName(const std::string& path);

  engine::Object* Load(const std::string& path) override;
  void LoadAsync(const std::string& path, AssetCallback callback) override;
  std::optional<AssetList> Loads(const std::string& path, const engine::ClassInfo& type) override;
  void LoadsAsync(const std::string& path, AssetsCallback callback) override;
  void LoadScene(const std::string& path) override;
  void LoadSceneAsync(const std::string& path, FinishCallback finish, LoadProgressCallback progress,
                      LoadSceneMode mode) override;

 private:
  static engine::Routine ILoadAsync(std::string path, AssetCallback callback);
};

class RawLoader final : public BaseLoader {
 public:
  static constexpr double waitTime = 0.1;

  static std::string FullName(const std::string& path);
  static std::string GetExactPathName(const std::string& pathName) { return pathName; }
  // Writes an engine-console error when the object's name is not the file name the path gives.
  static void CheckObjectName(const engine::Object* obj, const std::string& path);
  static engine::Routine NextFrame();

  engine::Object* Load(const std::string&) override { return nullptr; }
  void LoadAsync(const std::string& path, AssetCallback callback) override;
  std::optional<AssetList> Loads(const std::string&, const engine::ClassInfo&) override {
    return std::nullopt;
  }
  void LoadsAsync(const std::string&, AssetsCallback callback) override;
  void LoadScene(const std::string& path) override;
  void LoadSceneAsync(const std::string& path, FinishCallback finish, LoadProgressCallback progress,
                      LoadSceneMode mode) override;

 private:
  static engine::Routine ILoadAsync(std::string path, AssetCallback callback);
};

}  // namespace ormo::resources
