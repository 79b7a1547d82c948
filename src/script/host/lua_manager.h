// LuaManager: the host of the one Lua machine the game's scripts run in.
//
// It picks the module reader (loose files in development set-ups, otherwise the script archive), loads the
// archive into a table of scripts at start and after each restart, ticks the machine at most once a second of
// game time, and runs the collector on a thread of its own: one incremental step while each hooked camera
// renders, never while the frame's scripts run. A restart replaces the machine; the reader, the thread and
// the stage handlers stay.
//
// A step pays the collector's debt: the work the machine's own collector would have done for what the
// scripts allocated since the last step, within a time budget. A frame in which no hooked camera rendered
// is collected by the same step on the main thread at the frame's end, so the heap stays bounded with or
// without hooked cameras, and the machine's own collector stays off.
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
#include <span>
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

  // An engine text resource's bytes (engine::Resources), or nothing. No form of the host selects it.
  std::optional<std::string> LoadFromResource(std::string& filename);

  // The collector's hand-over, at a hooked camera's cull and frame-end events.
  void GcStepBegin();
  void GcStepEnd();

  // The collector, for the game's own code. Each waits for a running step first.
  void LuaGC();   // one step, as a frame without hooked cameras gets, on this thread
  void FullGC();  // a full collection
  // The machine's own collector off, or back on until the next step stops it again.
  void StopGC();
  void RestartGC();
  void SetGCQuick(int gcQuick0);
  // True ends the collector thread and turns the stage handlers off: every frame is then collected on
  // the main thread. False starts the thread again.
  void SetGCStop(bool gcStop0);
  // Disposes of the machine, as Destroy does, and keeps everything else; Restart makes a new one.
  void Close();

  // Kept for callers of the host's older surface. Neither runs anything: both answer nothing.
  std::nullptr_t DoFile(std::string_view filename);
  std::nullptr_t CallFunction(std::string_view funcName, std::span<const std::string> args);
  // The path as given: the package's paths are already exact.
  static std::string GetExactPathName(std::string pathName) { return pathName; }

  // What the collector did, for tests, benchmarks and the profiler.
  struct CollectorFigures {
    uint64_t steps = 0;          // on either thread
    uint64_t frameEndSteps = 0;  // of those, at the end of a frame without a hooked render, or LuaGC
    // The main thread's time in collection: its own steps, and waiting at a frame-end event for the
    // collector thread's step to finish. A hooked render's step that the collector thread had not begun by
    // the frame-end event is run there by the main thread, rather than waited for.
    double mainThreadSeconds = 0;
    double stepSeconds = 0;  // processor time spent in steps, on either thread
  };
  CollectorFigures collectorFigures() const;

  // Called by the world at every frame's end: a step on the main thread when no hooked camera rendered,
  // and the release of what finalisers freed.
  void FrameEnd();

  int gcQuick = 15;  // the step size: a step pays gcQuick kilobytes, and gcQuick / 15 of the debt

 private:
  void MakeMachine();
  void DisposeMachine();
  void UnloadArchive();
  void CollectorLoop();
  void StartCollector();
  void StopCollector();
  // gcLock, taken once no step runs or is asked for.
  std::unique_lock<std::mutex> WhenIdle();
  // Runs one step on this thread once no step runs, and stops the machine's own collector.
  void StepHere();
  // One step. The caller holds gcLock, no other step runs, and the machine exists.
  void Step();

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
  std::thread gcThread;
  bool hooked = false;
  engine::Callback<void()> gcBegin, gcEnd;  // as added to the stage events, so that they can be removed
  bool renderedThisFrame = false;           // a hooked camera asked for a step; main thread

  // The pace of the steps, in kilobytes of the machine's heap; under gcLock.
  double heapAfterStep = 0;  // when the last step ended: what was allocated since is owed
  double cycleFrom = 0;      // a cycle ended with the heap at `cycleFrom / pause`: rest until it reaches this
  double gcDebt = 0;         // work owed and not yet done
  CollectorFigures figures;
};

}  // namespace ormo::script
