/*
 * Builds a constant row of function pointers for each manager and arranges pointers to those rows
 * into the ordered lists that OrmoApp walks. Init walks the creation list, the frame pass the
 * update list, RestartNow the three restart lists and OnDestroy the destruction list. The lists
 * differ in members as well as in order, so a row's absence from one of them is as deliberate a
 * part of the table as its place. The rows hold no state: each call goes to the manager's own
 * instance.
 */
#include "app/boot/manager_table.h"

#include <array>

#include "app/profile/profile_manager.h"
#include "core/config/config_manager.h"
#include "core/input/input_manager.h"
#include "core/logging/log_manager.h"
#include "core/logging/send_player_log_manager.h"
#include "core/timing/timer_manager.h"
#include "net/http/http_manager.h"
#include "net/net_manager.h"
#include "platform/audio/audio_manager.h"
#include "platform/sdk/game_sdk_manager.h"
#include "platform/voice/tmg_manager.h"
#include "render/shader/shader_manager.h"
#include "resources/cache/resource_manager.h"
#include "resources/pool/object_manager.h"
#include "resources/registry/file_reflector_manager.h"
#include "resources/update/download_manager.h"
#include "script/host/lua_manager.h"
#include "ui/widgets/alpha_atlas_mat_manager.h"
#include "ui/widgets/ui_manager.h"

namespace ormo::app {
namespace {

// A manager with the four operations, through its class-wide instance.
template <class T>
constexpr ManagerRow Row(std::string_view name) {
  // The lambdas capture nothing, so they convert to plain function pointers and the row can be a
  // compile-time constant. Only the second one asks without touching the instance; the update,
  // restart and destroy entries go through Instance(), which makes a manager that does not exist
  // yet. That is why OrmoApp tests exists before a restart or a destruction, and why its frame
  // pass waits until Init has finished.
  return {name,
          [] { T::Instance(); },
          [] { return T::HasInstance(); },
          [] { T::Instance().NewUpdate(); },
          [] { T::Instance().Restart(); },
          [] { T::Instance().Destroy(); }};
}

// A plain singleton that the app only creates.
template <class T>
constexpr ManagerRow CreatedOnly(std::string_view name) {
  // Claims to exist without asking and does nothing for the other operations, so such a row would
  // be harmless in any of the other lists.
  return {name, [] { T::Instance(); }, [] { return true; }, [] {}, [] {}, [] {}};
}

// The rows stand at namespace scope because the lists below store their addresses, which must be
// constants. The name serves the log messages about a failed operation.
constexpr ManagerRow kConfig = Row<core::ConfigManager>("ConfigManager");
constexpr ManagerRow kLog = Row<core::LogManager>("LogManager");
constexpr ManagerRow kHttp = Row<net::HttpManager>("HttpManager");
constexpr ManagerRow kTimer = Row<core::TimerManager>("TimerManager");
constexpr ManagerRow kNet = Row<net::NetManager>("NetManager");
constexpr ManagerRow kInput = Row<core::InputManager>("InputManager");
constexpr ManagerRow kLua = Row<script::LuaManager>("LuaManager");
constexpr ManagerRow kDownload = Row<resources::DownloadManager>("DownloadManager");
constexpr ManagerRow kResource = Row<resources::ResourceManager>("ResourceManager");
constexpr ManagerRow kObject = Row<resources::ObjectManager>("ObjectManager");
constexpr ManagerRow kProfile = Row<ProfileManager>("ProfileManager");
constexpr ManagerRow kFileReflector = Row<resources::FileReflectorManager>("FileReflectorManager");
constexpr ManagerRow kShader = Row<render::ShaderManager>("ShaderManager");
constexpr ManagerRow kSendLog = CreatedOnly<core::SendPlayerLogManager>("SendPlayerLogManager");
constexpr ManagerRow kAudio = Row<platform::AudioManager>("AudioManager");
constexpr ManagerRow kTMG = Row<platform::TMGManager>("TMGManager");
constexpr ManagerRow kUI = Row<ui::UIManager>("UIManager");
constexpr ManagerRow kAlphaAtlas = Row<ui::AlphaAtlasMatManager>("AlphaAtlasMatManager");
// The SDK bridge's restart empties its handler slots: their handlers belong to the replaced script machine.
constexpr ManagerRow kSdk = {"GameSdkManager",
                             [] { platform::GameSdkManager::Instance(); },
                             [] { return true; },
                             [] {},
                             [] { platform::GameSdkManager::Instance().Clear(); },
                             [] {}};

// ConfigManager and FileReflectorManager are missing here because OrmoApp::InitStart makes them
// earlier. The SDK bridge is made there too. LogManager comes first, ahead of the managers whose
// Init runs after it.
constexpr std::array kCreation = {&kLog,      &kShader,     &kResource, &kHttp,   &kUI,    &kTimer,
                                  &kNet,      &kInput,      &kLua,      &kObject, &kAudio, &kProfile,
                                  &kDownload, &kAlphaAtlas, &kTMG,      &kSendLog};

// The frame pass stops at the first manager that throws, so a place further down also means being
// skipped in a frame where an earlier one fails. SendPlayerLogManager and the SDK bridge have no
// frame work and are left out.
constexpr std::array kUpdate = {&kConfig, &kResource, &kInput,      &kNet,           &kTimer,    &kUI,
                                &kAudio,  &kLua,      &kObject,     &kHttp,          &kDownload, &kShader,
                                &kLog,    &kProfile,  &kAlphaAtlas, &kFileReflector, &kTMG};

// The timers restart before anything else and once more in the last list, so each restart resets
// them twice.
constexpr std::array kRestartFirst = {&kTimer};
// The object pools' restart destroys every pool at once; the resource facade's restarts the job queue and
// the caches and loads the manifest again.
constexpr std::array kRestartWhenClearing = {&kConfig, &kAudio, &kObject,  &kResource,
                                             &kShader, &kLog,   &kProfile, &kNet};
// The timers again after the script machine: what the old scripts added while it was being replaced goes too.
// The UI's roots go before the script machine that built them.
constexpr std::array kRestartAlways = {&kHttp,  &kInput,      &kDownload,      &kUI,  &kLua,
                                       &kTimer, &kAlphaAtlas, &kFileReflector, &kTMG, &kSdk};

// Holds the same 17 managers as the update list in another order. The UI goes before the script
// machine, as in a restart, and the object pools go before the resource manager.
constexpr std::array kDestruction = {&kProfile, &kConfig, &kInput,      &kNet,           &kTimer, &kUI,
                                     &kLua,     &kObject, &kResource,   &kAudio,         &kHttp,  &kDownload,
                                     &kShader,  &kLog,    &kAlphaAtlas, &kFileReflector, &kTMG};

}  // namespace
// The spans point at constant arrays with static storage, so they stay valid for the whole run and
// a caller may keep them.
std::span<const ManagerRow* const> ManagerTable::Creation() { return kCreation; }
std::span<const ManagerRow* const> ManagerTable::Update() { return kUpdate; }
std::span<const ManagerRow* const> ManagerTable::RestartFirst() { return kRestartFirst; }
std::span<const ManagerRow* const> ManagerTable::RestartWhenClearing() { return kRestartWhenClearing; }
std::span<const ManagerRow* const> ManagerTable::RestartAlways() { return kRestartAlways; }
std::span<const ManagerRow* const> ManagerTable::Destruction() { return kDestruction; }

}  // namespace ormo::app
