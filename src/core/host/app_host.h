// AppHost: what the lower layers need of the app driver. Requests, uploads, pool fillings and loads run as
// routines on the app object, so that a restart stops them all; the UI follows the UI cameras; a few
// services ask whether the client has finished its start-up, or ask it to restart or quit.
//
// The app driver implements it and registers itself when it is created; until then, and after it is
// destroyed, Current() is null and callers do without. Main thread only.
#pragma once

#include "engine/routine/routine.h"

namespace ormo::engine {
class Camera;
class Component;
}  // namespace ormo::engine

namespace ormo::core {

class AppHost {
 public:
  virtual ~AppHost() = default;

  // The registered host, or null.
  static AppHost* Current();
  // Registers `host`; null unregisters. A host that is destroyed unregisters itself.
  static void Set(AppHost* host);

  // The component that hosts routines; they end when it is destroyed or a restart stops them.
  virtual engine::Component& RoutineHost() = 0;
  // The cameras of the UI, or null when the scene has none.
  virtual engine::Camera* UICamera() = 0;
  virtual engine::Camera* UICamera2() = 0;
  // Whether the managers have been created.
  virtual bool IsInitialised() const = 0;
  // Restarts the game's scripts, with or without restarting the managers that hold resources.
  virtual void ReStartScript(bool clear) = 0;
  // Ends the application through the platform.
  virtual void QuitLua() = 0;

  // The registered host's routine host, or null.
  static engine::Component* CurrentRoutineHost();
  // Starts `routine` on the host component. An empty id when there is no host.
  static engine::RoutineId StartHostedRoutine(engine::Routine routine);
};

}  // namespace ormo::core
