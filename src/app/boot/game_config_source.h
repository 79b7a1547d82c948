// Where the application core finds the packaged game configuration: the path rule and the scrambled-file
// reader of the resource layer. The boot installs it before the configuration manager is made.
#pragma once

#include "core/config/config_manager.h"

namespace ormo::app {

class PackagedGameConfig final : public core::GameConfigSource {
 public:
  std::string GetGameConfigPath() override;
  std::string GetPersistentDataPath() override;
  std::string GetTestLuaPath() override;
  std::optional<std::string> ReadEncryptText(const std::string& path) override;
  std::optional<std::string> ReadText(const std::string& path) override;

  // Makes the configuration manager read through it.
  static void Install();
};

}  // namespace ormo::app
