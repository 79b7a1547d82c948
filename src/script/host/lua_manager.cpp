#include "script/host/lua_manager.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "core/logger.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "engine/ui/tween/tween.h"
#include "net/net_manager.h"
#include "render/hooks/qv_camera_render_hooker.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"
#include "resources/registry/file_reflector_manager.h"
#include "script/bridge/lua_session_manager.h"

namespace ormo::script {
namespace {

using core::Logger;
using core::LuaEnum;

constexpr std::string_view kBaseScript = "Base/Base.lua";
constexpr int kBelowNormalNice = 5;

std::optional<std::string> ReadWhole(const std::string& path) {
  if (!resources::FileUtil::Exists(path)) return std::nullopt;
  std::optional<std::string> text = resources::FileUtil::ReadAllText(path);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

}  // namespace

LuaManager::LuaManager() = default;

LuaManager::~LuaManager() { StopCollector(); }

void LuaManager::Init() {
  nextUpdateTime = 0;
  updateInterval = 1;
  removeQue.clear();
  luaType = core::ConfigManager::LuaType();
  gcStop = false;
  gcQuick = 15;

  // Loose development scripts: the data folder's own copy wins, then the package's, else the compiled ones.
  const std::string data = engine::Application::dataPath();
  const bool development =
      luaType == LuaEnum::NONE
          ? resources::FileUtil::Exists(data + "/TextAssets/LuaScript/" + std::string(kBaseScript))
          : luaType != LuaEnum::LUAJIT;
  const std::string test_path = resources::PathUtil::GetTestLuaPath();
  if (resources::FileUtil::Exists(test_path + std::string(kBaseScript)))
    baseLuaPath = test_path;
  else if (development)
    baseLuaPath = data + "/TextAssets/LuaScript/";
  else
    baseLuaPath = data + (sizeof(void*) == 8 ? "/TextAssets/LuaJITScript64/" : "/TextAssets/LuaJITScript/");

  const bool loose = core::ConfigManager::ResType() == core::ResEnum::RAW || core::ConfigManager::DebugLua();
  if (core::ConfigManager::ResType() == core::ResEnum::RES && !loose)
    Logger::LogError(
        "[LuaManager](Init)resType 3 gives the scripts no source: no archive is loaded in this "
        "form; use resType 2 for the script archive, or 1 for loose scripts",
        false);
  luaLoader = loose ? LuaLoader([this](std::string& name) { return LoadFromFile(name); })
                    : LuaLoader([this](std::string& name) { return LoadFromAB(name); });
  MakeMachine();

  if (!gcStop && !gcThread.joinable()) gcThread = std::thread([this] { CollectorLoop(); });
  if (!hooked) {
    gcBegin = engine::Callback<void()>([this] { GcStepBegin(); });
    gcEnd = engine::Callback<void()>([this] { GcStepEnd(); });
    render::QvCameraRenderHooker::cullEvent().Add(gcBegin);
    render::QvCameraRenderHooker::frameEndEvent().Add(gcEnd);
    hooked = true;
  }
}

void LuaManager::MakeMachine() {
  auto machine = std::make_unique<Machine>();
  machine->SetModuleReader([this](std::string& name) { return CustomLoader(name); });
  {
    std::lock_guard lock(gcLock);
    luaEnv = std::move(machine);
  }
  net::NetManager& net = net::NetManager::Instance();
  net.InitNetEngine(luaEnv->state());
  net.pump = [] { CLuaSessionManager::Instance().runLoop(); };
}

void LuaManager::DisposeMachine() {
  if (!luaEnv) return;
  std::unique_ptr<Machine> old;
  {
    std::lock_guard lock(gcLock);
    old = std::move(luaEnv);
  }
  try {
    old.reset();
  } catch (const std::exception& error) {
    Logger::LogSys(std::string("scripts env dispose is wrong: ") + error.what(), false);
  }
}

void LuaManager::NewUpdate() {
  if (!removeQue.empty()) {
    engine::AssetRef<engine::TextAsset> served = std::move(removeQue.front());
    removeQue.pop_front();
    engine::Asset::Unload(served.get());
  }
  if (!luaEnv) return;
  if (engine::Time::time() > nextUpdateTime) {
    luaEnv->Tick();
    nextUpdateTime = static_cast<float>(engine::Time::time()) + updateInterval;
  }
}

void LuaManager::UnloadArchive() {
  if (luaAb) {
    luaAb->Unload(true);
    luaAb = nullptr;
  }
  luaDict.reset();
}

void LuaManager::Restart() {
  UnloadArchive();
  // Running tweens may call functions of the machine that goes now.
  if (luaEnv) engine::Tween::KillAll();
  DisposeMachine();
  MakeMachine();
}

void LuaManager::Destroy() {
  if (hooked) {
    render::QvCameraRenderHooker::cullEvent().Remove(gcBegin);
    render::QvCameraRenderHooker::frameEndEvent().Remove(gcEnd);
    hooked = false;
  }
  StopCollector();
  UnloadArchive();
  DisposeMachine();
}

void LuaManager::StopCollector() {
  {
    std::lock_guard lock(gcLock);
    gcStop = true;
  }
  gcWake.notify_all();
  if (gcThread.joinable()) gcThread.join();
}

std::vector<engine::MessageValue> LuaManager::DoString(std::string_view luaString) {
  if (!luaEnv) throw ScriptError("there is no script machine");
  engine::Application::MarkScriptsStarted();
  lua_State* L = luaEnv->state();
  const int top = lua_gettop(L);
  const int count = luaEnv->DoString(luaString, "chunk");
  std::vector<engine::MessageValue> results;
  results.reserve(static_cast<size_t>(count));
  for (int i = top + 1; i <= top + count; ++i) results.push_back(LuaValue<engine::MessageValue>::Get(L, i));
  lua_settop(L, top);
  return results;
}

float LuaManager::GetMemory() const {
  return luaEnv ? static_cast<float>(luaEnv->MemoryKilobytes() * 0.001) : 0.f;
}

// Module readers.

std::optional<std::string> LuaManager::CustomLoader(std::string& filename) {
  return luaLoader ? luaLoader(filename) : std::nullopt;
}

std::optional<std::string> LuaManager::LoadFromFile(std::string& filename) {
  if (filename.ends_with(".lua")) return ReadWhole(baseLuaPath + "/" + filename);
  std::replace(filename.begin(), filename.end(), '.', '/');
  return ReadWhole(baseLuaPath + "/" + filename + ".lua");
}

std::string LuaManager::ArchiveKey(std::string_view name) {
  if (const size_t lua = name.find(".lua"); lua != std::string_view::npos) name = name.substr(0, lua);
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

namespace {

// An archive entry's key: its name without folders and without its last extension.
std::string EntryKey(std::string_view name) {
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace

std::optional<std::string> LuaManager::LoadFromAB(std::string& filename) {
  const std::string key = ArchiveKey(filename);
  if (luaDict) {
    if (auto found = luaDict->find(key); found != luaDict->end()) {
      engine::AssetRef<engine::TextAsset> asset = std::move(found->second);
      luaDict->erase(found);
      if (asset) {
        std::string bytes = asset->bytes;
        removeQue.push_back(std::move(asset));
        return bytes;
      }
    }
  }
  if (luaAb) {
    for (const std::string& name : luaAb->GetAllAssetNames()) {
      if (EntryKey(name) != key) continue;
      if (auto* asset = luaAb->LoadAsset<engine::TextAsset>(name)) {
        std::string bytes = asset->bytes;
        removeQue.emplace_back(asset);
        return bytes;
      }
      break;
    }
  }
  Logger::LogWarn("[Log] load scripts text asset fail, asName is " + key);
  return std::nullopt;
}

// The archive.

engine::Routine LuaManager::InitLuaTextDict() {
  if (core::ConfigManager::ResType() == core::ResEnum::AB && !core::ConfigManager::DebugLua())
    co_await LoadLuaAssetBundle();
}

engine::Routine LuaManager::LoadLuaAssetBundle() {
  const std::string update = resources::PathUtil::GetLuaUpdatePath();
  const std::string path =
      resources::FileUtil::Exists(update) ? update : resources::PathUtil::GetLuaBasePath();
  std::shared_ptr<engine::BundleRequest> request;
  try {
    if (core::ConfigManager::LuaEncrypt()) {
      std::optional<engine::Bytes> bytes = resources::FileUtil::ReadEncryptByte(path);
      if (bytes) request = engine::AssetBundle::LoadFromMemoryAsync(std::move(*bytes));
    } else {
      request = engine::AssetBundle::LoadFromFileAsync(resources::FileReflectorManager::GetFilePath(path));
    }
  } catch (const std::exception&) {
    co_return;
  }
  if (!request) co_return;
  co_await engine::Until(request);

  engine::AssetBundle* bundle = request->bundle();
  if (!bundle) co_return;
  if (luaType == LuaEnum::LUAJITAB) {
    luaAb = bundle;
    luaDict.reset();
    co_return;
  }
  const std::vector<std::string> names = bundle->GetAllAssetNames();
  std::shared_ptr<engine::AssetRequest> loads =
      bundle->LoadAllAssetsAsync(engine::ClassOf<engine::TextAsset>());
  co_await engine::Until(loads);
  const std::vector<engine::Asset*> assets = loads->allAssets();
  auto table = std::make_unique<std::map<std::string, engine::AssetRef<engine::TextAsset>>>();
  for (size_t i = 0; i < names.size() && i < assets.size(); ++i)
    table->try_emplace(EntryKey(names[i]), dynamic_cast<engine::TextAsset*>(assets[i]));
  luaDict = std::move(table);
  co_await engine::NextFrame();
  engine::Handle<engine::AssetBundle> still(bundle);
  if (still) bundle->Unload(false);
  co_await engine::NextFrame();
}

// The collector.

void LuaManager::CollectorLoop() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBelowNormalNice);
  std::unique_lock lock(gcLock);
  for (;;) {
    gcWake.wait(lock, [this] { return gcStop || gcRequested; });
    if (gcStop) return;
    gcRequested = false;
    gcRunning = true;
    if (luaEnv) {
      luaEnv->CollectStep(gcQuick);
      luaEnv->StopCollector();
      ++gcStepCount;
    }
    gcRunning = false;
    gcWake.notify_all();
  }
}

void LuaManager::GcStepBegin() {
  {
    std::lock_guard lock(gcLock);
    if (gcStop || !hooked) return;
    gcRequested = true;
  }
  gcWake.notify_all();
}

void LuaManager::GcStepEnd() {
  std::unique_lock lock(gcLock);
  if (gcStop || !hooked) return;
  // The frame's scripts run after this: wait until the step asked for at the cull event has finished.
  gcWake.wait(lock, [this] { return gcStop || (!gcRequested && !gcRunning); });
}

uint64_t LuaManager::gcSteps() const {
  std::lock_guard lock(gcLock);
  return gcStepCount;
}

}  // namespace ormo::script
