// The per-file key registry and the one opener of bundle files.
//
// From the resource lists it learns which files under the two bundle folders (the package's, in the form
// the opener reads, and the update tree's) are stored wrapped, and answers that for a full path. Every
// bundle the client opens, the manifest included, is opened here, from byte 4 of its file. GetFilePath is
// the hook every package-aware read passes through; it hands the path back as it is.
//
// Created by the app driver at start-up. Main thread only, except GetFilePath, which any thread may call.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/manager.h"
#include "engine/describe/class_info.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"

namespace ormo::engine {
class AssetBundle;
class BundleRequest;
}  // namespace ormo::engine

namespace ormo::resources {

// One registry entry. The registry fills only `key`; the other fields belong to index entries.
struct RefKeyData {
  std::uint8_t key = 0;  // 1: stored wrapped; 0: known to be plain
  int start = 0;
  int length = 0;
  std::string path;

  static void Describe(auto& type) {
    type.Named("RefKeyData");
    type.Field("key", &RefKeyData::key, engine::Says("1 when the file is stored scrambled, 0 when plain"));
    type.Field("start", &RefKeyData::start, engine::Says("an offset, unused by the registry"));
    type.Field("length", &RefKeyData::length, engine::Says("a length, unused by the registry"));
    type.Field("path", &RefKeyData::path, engine::Says("the file's path, \"\" in registry entries"));
  }
};

class FileReflectorManager : public core::SingletonManager<FileReflectorManager> {
 public:
  FileReflectorManager() = default;
  FileReflectorManager(const FileReflectorManager&) = delete;
  FileReflectorManager& operator=(const FileReflectorManager&) = delete;

  // Remembers `filePath` (the platform's name for the registry's source; it does not change what is read)
  // and builds the registry anew.
  void StartLoadReflectFile(const std::string& filePath);
  // Builds the registry from the package list and, when `loadAll`, the update list. Failures are logged;
  // entries added before one stay.
  void StartLoadResource(bool loadAll);

  void Init() override;
  void NewUpdate() override {}
  // Builds the registry again from the remembered source.
  void Restart() override;
  void Destroy() override;

  // 1 when the file at the full path is stored wrapped, else 0.
  std::uint8_t GetFileDecryptKey(const std::string& orgPath);
  // The registry entry of a full path under one of the two bundle folders, or nothing.
  std::optional<RefKeyData> GetFileDecryptRefKeyData(const std::string& orgPath);
  // Where a path is really read from: the path itself. Any thread.
  static std::string GetFilePath(std::string_view orgPath) { return std::string(orgPath); }

  // Opening a bundle file. A file the engine cannot open is no error here: its empty result is passed on.
  static std::shared_ptr<engine::BundleRequest> LoadAssetBundleAsync(const std::string& path);
  static engine::AssetBundle* LoadAssetBundleSync(const std::string& path);
  // Starts the open by request and takes the bundle at once, which finishes the open before it returns.
  static engine::AssetBundle* LoadAssetBundle(const std::string& path);

  // The application version decides whether the update list is read at all: only 1.4.1 reads it.
  static void SetAppVersion(std::string_view appVersion);
  static bool isOldVersion();
  static bool is141Version();

  static RefKeyData CreateKey(std::uint8_t key, std::string path) { return {key, 0, 0, std::move(path)}; }
  static RefKeyData CreateIndex(int start, int length, std::string path) {
    return {0, start, length, std::move(path)};
  }
  // Marks `path` wrapped when `hash` is not empty, plain otherwise; an unknown path is only added when
  // wrapped. The key argument is not used.
  void ResetResourceKey(std::uint8_t key, const std::string& path, const std::string& hash);

  // The rest of the stream from `offset` on, exactly as long as it is.
  static Bytes ReadStreams(std::istream& fs, std::int64_t offset);
  // The file's bytes, or nothing when it does not exist or cannot be read (logged).
  static std::optional<Bytes> ReadAllBytes(const std::string& path);

  bool needCheck() const { return needCheck_; }
  std::size_t RegistryCount() const { return fileRefDic_.size(); }

  static void Describe(auto& type) {
    type.Named("FileReflectorManager");
    type.StaticProperty(
        "Instance", +[] { return &Instance(); }, engine::Says("the one registry, made on first use"));
    type.Static("GetFilePath", &FileReflectorManager::GetFilePath,
                engine::Says("orgPath", "where a path is really read from: the path itself"));
    type.Static("SetAppVersion", &FileReflectorManager::SetAppVersion,
                engine::Says("appVersion",
                             "sets the application version that decides whether the update list is read"));
    type.Method("GetFileDecryptKey", &FileReflectorManager::GetFileDecryptKey,
                engine::Says("orgPath", "1 when the file is stored scrambled, else 0"));
    type.Method("StartLoadReflectFile", &FileReflectorManager::StartLoadReflectFile,
                engine::Says("filePath", "builds the registry of scrambled files anew"));
  }

 private:
  std::unordered_map<std::string, std::string> retDic_;  // full path → relative bundle path, "" for none
  std::unordered_map<std::string, RefKeyData> fileRefDic_;
  std::string filePath_;
  bool needCheck_ = false;
};

}  // namespace ormo::resources
