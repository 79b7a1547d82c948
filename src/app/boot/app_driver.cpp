#include "app/boot/app_driver.h"

#include <fmt/format.h>

#include <optional>

#include "app/boot/package_stamp.h"
#include "core/config/config_manager.h"
#include "core/files/qv_file_func.h"
#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"
#include "resources/registry/file_reflector_manager.h"
#include "resources/update/staged_update.h"

namespace ormo::app {
namespace {

struct BootState {
  bool init = false;
  bool assembly = false;  // the client's components are registered by name; set once the boot has looked
  bool delOldFile = false;
};
Global<BootState> boot;

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<AppDriver>()), true);

std::string Persistent() { return resources::PathUtil::persistentDataPath(); }

// Moves a finished staged update over the update tree. A failure leaves the staged tree, marker included,
// for the next boot, and start-up goes on; the log file keeps the reason.
void CommitStagedUpdate() {
  try {
    resources::StagedUpdate update({resources::PathUtil::GetTempUpdateRootPath(),
                                    resources::PathUtil::GetUpdateRootPath(), Persistent() + "/tempupdate/"});
    update.CommitIfMarked();
  } catch (...) {
    core::Logger::LogError("[AppDriver] the staged update stays for the next boot: " + CurrentErrorText(),
                           false);
  }
}

// The packaged configuration's text: the scrambled form first, then the plain one.
std::optional<std::string> PackagedConfigText() {
  const std::string folder = resources::PathUtil::streamAssetPath() + "/resources/android/config/";
  try {
    if (auto bytes = resources::FileUtil::ReadEncryptByte(folder + "game.bytes")) {
      return std::string(bytes->begin(), bytes->end());
    }
  } catch (const std::exception& error) {
    core::Logger::LogError(
        fmt::format("[AppDriver] the scrambled configuration cannot be read: {}", error.what()), false,
        false);
  }
  try {
    return resources::FileUtil::ReadAllText(folder + "game.json");
  } catch (const std::exception& error) {
    core::Logger::LogError(fmt::format("[AppDriver] the configuration cannot be read: {}", error.what()),
                           false, false);
    return std::nullopt;
  }
}

// A version names a file: one that would leave the marker folder is not used.
bool UsableAsFileName(const std::string& version) {
  return !version.empty() && version != "." && version != ".." && version.find('/') == std::string::npos &&
         version.find('\\') == std::string::npos && version.find('\0') == std::string::npos;
}

// On the first run of a new version only that version's marker stays, and without a base-module update the
// application module's update (built for the previous version) goes.
void KeepVersionMarker(const std::string& version) {
  Guard("version marker", [&] {
    const std::string folder = Persistent() + "/ver/";
    const std::string marker = folder + version;
    if (core::QvFileFunc::IsExistFile(marker)) return;
    core::QvFileFunc::DeleteDirectory(folder);
    core::QvFileFunc::CreateDirectory(folder);
    core::QvFileFunc::CreateFile(marker);
    const std::string dll = Persistent() + "/update/resources/android/dll/";
    if (!core::QvFileFunc::IsExistFile(dll + resources::PathUtil::GetPluginsDllName())) {
      core::QvFileFunc::DeleteFile(dll + resources::PathUtil::GetDllName());
      boot->delOldFile = true;
    }
  });
}

}  // namespace

void AppDriver::DoAwake() {
  if (!boot->init) StartRoutine(LoadAppDLL(this));
  boot->init = true;
}

engine::Routine AppDriver::CheckVerFile() {
  // An update staged or installed for another package goes before it could be committed or used.
  PackageStamp::Check();
  CommitStagedUpdate();
  co_await engine::NextFrame();  // the configuration is read in a later step, as a load would finish
  const std::optional<std::string> text = PackagedConfigText();
  if (!text) co_return;
  const std::optional<core::GameConfig> config = core::GameConfig::Parse(*text);
  if (!config || config->appVersion.empty()) co_return;
  if (UsableAsFileName(config->appVersion)) {
    KeepVersionMarker(config->appVersion);
  } else {
    core::Logger::LogError(
        fmt::format("[AppDriver] the version '{}' cannot name a marker file", config->appVersion), false,
        false);
  }
  resources::FileReflectorManager::SetAppVersion(config->appVersion);
}

engine::Routine AppDriver::LoadAppDLL(AppDriver* self) {
  co_await CheckVerFile();
  if (!boot->assembly) {
    // Both code modules are linked in; loading the application module is finding its classes by name.
    boot->assembly = true;
    core::Logger::Log("load base");
  }
  const engine::ClassInfo* startup = GetScript(kStartupClass);
  if (!startup) {
    core::Logger::Log(" load dll fail");
    co_return;
  }
  core::Logger::Log(fmt::format("app {}", startup->name()));
  self->sceneObject().AddComponentOf(*startup);
}

const engine::ClassInfo* AppDriver::GetScript(std::string_view name) {
  if (!boot->assembly) return nullptr;
  // The application module's types are named in its namespace; the classes are registered by their own names.
  if (name.starts_with(kModuleNamespace)) name.remove_prefix(kModuleNamespace.size());
  return engine::ClassInfo::Find(name);
}

bool AppDriver::IsDelOldFile() { return boot->delOldFile; }

}  // namespace ormo::app
