// The per-frame manager that drives the network: on every third frame it runs the pump that the script
// bridge installs (its session registry's step for each session). Nothing runs while netEngineInit is
// set. Created after the configuration manager. Main thread.
#pragma once

#include <functional>

#include "core/manager.h"

namespace ormo::net {

class NetManager : public core::BaseManager<NetManager> {
 public:
  // Frames between two pumps.
  static constexpr int kPumpEvery = 3;

  // Takes the wire key from the game configuration when it names one.
  void Init() override;
  void NewUpdate() override;
  void Restart() override {}
  void Destroy() override {}
  // Called when the script machine is made; the state itself is not needed here.
  void InitNetEngine(void* /*scriptState*/) { netEngineInit = false; }

  // The pump step; empty until the script bridge installs it.
  std::function<void()> pump;
  bool netEngineInit = false;
  int frameCount = 0;
};

}  // namespace ormo::net
