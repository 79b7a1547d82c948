// World: everything the engine runs — the scenes and their objects, the components that take part in the
// frame, the routines and delayed calls — and the frame itself.
//
// The frame, in order:
//   input         host messages and input (handlers of Phase::kInput)
//   start         Start of components that have not started
//   fixed         FixedStep as often as fixed steps fit into game time, then Phase::kFixed
//                 (physics, triggers)
//   update        Update
//   routines      routines and delayed calls
//   animation     Phase::kAnimation (clips, events, root motion) and agents
//   late update   LateUpdate
//   layout        Phase::kLayout (UI layout and meshes)
//   render        Phase::kRender (each camera by depth, with its stages)
//   end of frame  routines waiting for the end of the frame, then Phase::kEndOfFrame
//   destruction   objects destroyed with a delay or at the end of the frame, then their memory
//
// The per-frame lists hold only components whose class overrides that hook, so an object without per-frame
// hooks costs nothing in a frame. There is one world; ResetGlobals() replaces it with an empty one.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/object/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"

namespace ormo::engine {

class Component;
class Object;
class SceneObject;
class Transform;

enum class Phase { kInput, kFixed, kAnimation, kLayout, kRender, kEndOfFrame, kCount };

class World {
 public:
  // Runs one frame. `real_delta` is the real time since the last one (ignored under a fixed step).
  static void RunFrame(double real_delta);

  // Adds a handler to a phase of every frame; handlers of a phase run in the order they were added.
  static void AddPhaseHandler(Phase phase, Callback<void()> handler);

  // Calls the application-event hooks of every component that has them.
  static void SendApplicationPause(bool paused);
  static void SendApplicationFocus(bool focused);
  static void SendApplicationQuit();

  // Destroys every scene, surviving objects included.
  static void Clear();

  // For tests and the profiler.
  static size_t updateCount();
  static size_t routineCount();

 private:
  friend class Component;
  friend class SceneObject;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class TemplateCopier;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  friend void SurviveSceneLoads(SceneObject*);
  friend Object* Instantiate(Object*, Transform*, bool);
};

}  // namespace ormo::engine
