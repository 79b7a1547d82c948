#include "script/host/lua_manager.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "core/logger.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/scene/world.h"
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

// The pace of the collector, in kilobytes of heap. The machine's own collector does a unit of work for
// each kilobyte allocated while a cycle runs, and after a cycle rests until the heap has grown by its pause;
// a step does the same for a frame's allocations at once.
constexpr int kDefaultQuick = 15;
constexpr double kPause = 2.0;        // the machine's own: a cycle starts when the heap has doubled
constexpr double kSliceKb = 64;       // work between two looks at the clock
constexpr double kMinCarryKb = 1024;  // debt that may always wait for the next step
// A step stops after this long, and leaves the rest of the debt to the next one, while what is left is no
// more than the heap that the last cycle kept (so the heap stays within a constant factor of it).
// Processor time, so that a thread that waits for a processor is not cut short.
constexpr double kStepBudget = 0.004;

using Clock = std::chrono::steady_clock;

Global<bool> frameEndHandled;  // the world calls FrameEnd

// Set on the thread that collects, for as long as it does. A finaliser that asks for collector work then
// would wait on the collector's lock, which its own thread holds.
constinit thread_local bool tCollecting = false;

struct Collecting {
  Collecting() { tCollecting = true; }
  ~Collecting() { tCollecting = false; }
  Collecting(const Collecting&) = delete;
  Collecting& operator=(const Collecting&) = delete;
};

void RefuseInsideCollection(std::string_view operation) {
  if (tCollecting)
    throw ScriptError(
        fmt::format("LuaManager.{} cannot run while the collector runs (from a finaliser)", operation));
}

// The processor time of the calling thread.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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

  StartCollector();
  if (!*frameEndHandled) {
    *frameEndHandled = true;
    engine::World::AddPhaseHandler(engine::Phase::kEndOfFrame, [] {
      if (HasInstance()) Instance().FrameEnd();
    });
  }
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
    heapAfterStep = cycleFrom = gcDebt = 0;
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
  old.reset();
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

std::vector<engine::MessageValue> LuaManager::DoString(std::string_view luaString) {
  if (!luaEnv) throw ScriptError("there is no script machine");
  lua_State* L = luaEnv->state();
  const int top = lua_gettop(L);
  const int count = luaEnv->DoString(luaString, "chunk");
  // Only a chunk that ran to its end counts: a run whose scripts never started ends with status 1.
  engine::Application::MarkScriptsStarted();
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

namespace {

// Without its archive no script can start: an error that names the file, and the run ends with status 1.
void ArchiveFailed(const std::string& path, std::string_view fault) {
  Logger::LogError("[LuaManager] the script archive " + path + " is not loaded: " + std::string(fault),
                   false);
  engine::Application::MarkStartFailed();
}

}  // namespace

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
      if (!bytes) {
        ArchiveFailed(path, "it cannot be read");
        co_return;
      }
      request = engine::AssetBundle::LoadFromMemoryAsync(std::move(*bytes));
    } else {
      request = engine::AssetBundle::LoadFromFileAsync(resources::FileReflectorManager::GetFilePath(path));
    }
  } catch (const std::exception& error) {
    ArchiveFailed(path, error.what());
    co_return;
  }
  if (!request) {
    ArchiveFailed(path, "it cannot be opened");
    co_return;
  }
  co_await engine::Until(request);

  engine::AssetBundle* bundle = request->bundle();
  if (!bundle) {
    // The bundle layer has logged what is wrong with the file itself.
    ArchiveFailed(path, "it is not a readable bundle");
    co_return;
  }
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
  if (assets.size() == names.size()) {
    for (size_t i = 0; i < names.size(); ++i)
      table->try_emplace(EntryKey(names[i]), dynamic_cast<engine::TextAsset*>(assets[i]));
  } else {
    // Some records are damaged (the bundle layer has named each): the list of loaded assets no longer lines
    // up with the names, so every script that did load is found by its own name.
    Logger::LogError(
        fmt::format("[LuaManager] the script archive {} is damaged: {} of its {} scripts cannot be "
                    "loaded",
                    path, names.size() - std::min(names.size(), assets.size()), names.size()),
        false);
    engine::Application::MarkStartFailed();
    for (const std::string& name : names)
      if (auto* text =
              dynamic_cast<engine::TextAsset*>(bundle->LoadAsset(name, engine::ClassOf<engine::TextAsset>())))
        table->try_emplace(EntryKey(name), text);
  }
  luaDict = std::move(table);
  co_await engine::NextFrame();
  engine::Handle<engine::AssetBundle> still(bundle);
  if (still) bundle->Unload(false);
  co_await engine::NextFrame();
}

// The collector.

void LuaManager::StartCollector() {
  if (gcStop || gcThread.joinable()) return;
  {
    std::lock_guard lock(gcLock);
    gcRequested = gcRunning = false;
  }
  gcThread = std::thread([this] { CollectorLoop(); });
}

void LuaManager::StopCollector() {
  {
    std::lock_guard lock(gcLock);
    gcStop = true;
  }
  gcWake.notify_all();
  if (gcThread.joinable()) gcThread.join();
}

void LuaManager::CollectorLoop() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBelowNormalNice);
  std::unique_lock lock(gcLock);
  for (;;) {
    gcWake.wait(lock, [this] { return gcStop || gcRequested; });
    if (gcStop) return;
    gcRequested = false;
    gcRunning = true;
    if (luaEnv) Step();
    gcRunning = false;
    gcWake.notify_all();
  }
}

void LuaManager::Step() {
  const Collecting collecting;
  const double processor = ThreadSeconds();
  Machine& machine = *luaEnv;
  const double heap = machine.MemoryKilobytes();
  // After a cycle the machine's own collector would rest until the heap had grown by the pause: so does the
  // step, so that the live heap is not marked again and again.
  if (heap >= cycleFrom) gcDebt += std::max(0.0, heap - heapAfterStep) * gcQuick / kDefaultQuick + gcQuick;
  const double carry = std::max(kMinCarryKb, cycleFrom / kPause);
  try {
    while (gcDebt >= 1) {
      const int slice = static_cast<int>(std::clamp(gcDebt, 0.0, kSliceKb));
      gcDebt -= slice;
      if (machine.CollectStep(slice)) {
        gcDebt = 0;
        cycleFrom = machine.MemoryKilobytes() * kPause;
        break;
      }
      if (ThreadSeconds() - processor > kStepBudget && gcDebt <= carry) break;
    }
  } catch (const ScriptError& error) {
    // The collection itself goes on at the next step.
    Logger::LogError(std::string("[LuaManager](Step)a finaliser failed while collecting: ") + error.what(),
                     false);
  }
  machine.StopCollector();
  gcDebt = std::max(gcDebt, 0.0);
  heapAfterStep = machine.MemoryKilobytes();
  ++figures.steps;
  figures.stepSeconds += ThreadSeconds() - processor;
}

std::unique_lock<std::mutex> LuaManager::WhenIdle() {
  std::unique_lock lock(gcLock);
  gcWake.wait(lock, [this] { return !gcRunning && (!gcRequested || gcStop); });
  return lock;
}

void LuaManager::StepHere() {
  const Clock::time_point start = Clock::now();
  std::unique_lock lock = WhenIdle();
  if (!luaEnv) return;
  Step();
  ++figures.frameEndSteps;
  figures.mainThreadSeconds += std::chrono::duration<double>(Clock::now() - start).count();
}

void LuaManager::GcStepBegin() {
  {
    std::lock_guard lock(gcLock);
    if (gcStop || !hooked) return;
    gcRequested = true;
  }
  renderedThisFrame = true;
  gcWake.notify_all();
}

void LuaManager::GcStepEnd() {
  const Clock::time_point start = Clock::now();
  std::unique_lock lock(gcLock);
  if (gcStop || !hooked) return;
  // The frame's scripts run after this. A step that the collector thread has not begun (a thread below
  // normal priority may wait long for a processor) runs here; one that it has begun is waited for.
  if (gcRequested && !gcRunning && luaEnv) {
    gcRequested = false;
    Step();
  }
  gcWake.wait(lock, [this] { return gcStop || (!gcRequested && !gcRunning); });
  figures.mainThreadSeconds += std::chrono::duration<double>(Clock::now() - start).count();
}

void LuaManager::FrameEnd() {
  if (!renderedThisFrame && luaEnv) StepHere();
  renderedThisFrame = false;
  Machine::ReleaseFinalised();
}

LuaManager::CollectorFigures LuaManager::collectorFigures() const {
  std::lock_guard lock(gcLock);
  return figures;
}

// The host's own surface.

void LuaManager::LuaGC() {
  RefuseInsideCollection("LuaGC");
  StepHere();
}

void LuaManager::FullGC() {
  RefuseInsideCollection("FullGC");
  std::unique_lock lock = WhenIdle();
  if (!luaEnv) return;
  try {
    const Collecting collecting;
    luaEnv->FullCollect();
  } catch (const ScriptError& error) {
    Logger::LogError(std::string("[LuaManager](FullGC)a finaliser failed while collecting: ") + error.what(),
                     false);
  }
  cycleFrom = luaEnv->MemoryKilobytes() * kPause;
  heapAfterStep = luaEnv->MemoryKilobytes();
  gcDebt = 0;
}

void LuaManager::StopGC() {
  RefuseInsideCollection("StopGC");
  std::unique_lock lock = WhenIdle();
  if (luaEnv) luaEnv->StopCollector();
}

void LuaManager::RestartGC() {
  RefuseInsideCollection("RestartGC");
  std::unique_lock lock = WhenIdle();
  if (luaEnv) luaEnv->RestartCollector();
}

void LuaManager::SetGCQuick(int gcQuick0) {
  RefuseInsideCollection("SetGCQuick");
  std::lock_guard lock(gcLock);
  gcQuick = gcQuick0;
}

void LuaManager::SetGCStop(bool gcStop0) {
  RefuseInsideCollection("SetGCStop");
  if (gcStop0) {
    StopCollector();
    return;
  }
  {
    std::lock_guard lock(gcLock);
    gcStop = false;
  }
  StartCollector();
}

void LuaManager::Close() {
  RefuseInsideCollection("Close");
  WhenIdle();
  DisposeMachine();
}

std::nullptr_t LuaManager::DoFile(std::string_view) { return nullptr; }

std::nullptr_t LuaManager::CallFunction(std::string_view, std::span<const std::string>) { return nullptr; }

std::optional<std::string> LuaManager::LoadFromResource(std::string& filename) {
  auto* text = engine::Resources::Load<engine::TextAsset>(filename);
  if (!text) return std::nullopt;
  return text->bytes;
}

}  // namespace ormo::script
