/*
 * Supplies the configuration manager with paths and file contents by forwarding to the resource
 * layer's path and file helpers; Install must run before the manager needs this source.
 */
#include "app/boot/game_config_source.h"

#include <memory>

#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"

namespace ormo::app {

std::string PackagedGameConfig::GetGameConfigPath() { return resources::PathUtil::GetGameConfigPath(); }

std::string PackagedGameConfig::GetPersistentDataPath() { return resources::PathUtil::persistentDataPath(); }

std::string PackagedGameConfig::GetTestLuaPath() { return resources::PathUtil::GetTestLuaPath(); }

std::optional<std::string> PackagedGameConfig::ReadEncryptText(const std::string& path) {
  const std::optional<resources::Bytes> bytes = resources::FileUtil::ReadEncryptByte(path);
  // No bytes stays no text, while an empty byte array becomes an empty string, so a caller can
  // tell the two apart.
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> PackagedGameConfig::ReadText(const std::string& path) {
  return resources::FileUtil::ReadAllText(path);
}

void PackagedGameConfig::Install() { core::ConfigManager::SetSource(std::make_shared<PackagedGameConfig>()); }

}  // namespace ormo::app
