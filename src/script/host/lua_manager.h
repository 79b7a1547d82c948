// LuaManager: the host of the one Lua machine the game's scripts run in.
//
// It picks the module reader (loose files in development set-ups, otherwise the script archive), loads the
// archive into a table of scripts at start and after each restart, ticks the machine at most once a second of
// game time, and runs the collector on a thread of its own: one incremental step while each hooked camera
// renders, never while the frame's scripts run. A restart replaces the machine; the reader, the thread and
// the stage handlers stay.
//
// Main thread only, but for the collector thread, which touches the machine only between a camera's cull and
// frame-end events while the main thread waits.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/config/config_manager.h"
#include "core/manager.h"
#include "engine/assets/asset.h"
#include "engine/assets/text_asset.h"
#include "engine/routine/routine.h"
#include "script/binding/machine.h"

namespace ormo::engine {
class AssetBundle;
}

namespace ormo::script {

class LuaManager : public core::BaseManager<LuaManager> {
 public:
  using LuaLoader = std::function<std::optional<std::string>(std::string& filename)>;

  LuaManager();
  ~LuaManager() override;

  void Init() override;
  void NewUpdate() override;
  void Restart() override;
  void Destroy() override;

  // Runs `luaString` under the chunk name "chunk" and answers what the chunk returned (tables and
  // functions read as nil); a script error comes out as ScriptError.
  std::vector<engine::MessageValue> DoString(std::string_view luaString);
  float GetMemory() const;
  // The machine; null between its disposal and the next one, and after Destroy.
  Machine* GetEnv() const { return luaEnv.get(); }

  // Loads the script archive into the script table where the configuration says to; otherwise ends at once.
  engine::Routine InitLuaTextDict();
  engine::Routine LoadLuaAssetBundle();

  // The module readers.
  std::optional<std::string> CustomLoader(std::string& filename);
  std::optional<std::string> LoadFromFile(std::string& filename);
  std::optional<std::string> LoadFromAB(std::string& filename);
  // The archive key of a module name: cut at the first ".lua", keep what follows the last ".", lower case.
  static std::string ArchiveKey(std::string_view name);

  // The collector's hand-over, at a hooked camera's cull and frame-end events.
  void GcStepBegin();
  void GcStepEnd();
  // Steps the collector has run, for tests and the profiler.
  uint64_t gcSteps() const;

  int gcQuick = 15;  // the step size handed to each incremental collection step

 private:
  void MakeMachine();
  void DisposeMachine();
  void UnloadArchive();
  void CollectorLoop();
  void StopCollector();

  std::unique_ptr<Machine> luaEnv;
  std::unique_ptr<std::map<std::string, engine::AssetRef<engine::TextAsset>>> luaDict;
  LuaLoader luaLoader;
  core::LuaEnum luaType = core::LuaEnum::NONE;
  std::string baseLuaPath;
  std::deque<engine::AssetRef<engine::TextAsset>> removeQue;
  engine::AssetBundle* luaAb = nullptr;

  // The collection hand-over. A request flag and a running flag, not a bare notification, so that a step
  // asked for before the thread waits is not lost.
  mutable std::mutex gcLock;
  std::condition_variable gcWake;
  bool gcRequested = false;
  bool gcRunning = false;
  bool gcStop = false;
  uint64_t gcStepCount = 0;
  std::thread gcThread;
  bool hooked = false;
  engine::Callback<void()> gcBegin, gcEnd;  // as added to the stage events, so that they can be removed
};

}  // namespace ormo::script
