// The post-processing stack of a camera, as the scene effects reach it. Those that drive a stack's effects
// take it only once its profile has arrived: before that it counts as none. Main thread only.
#pragma once

#include "engine/object/keep_found.h"
#include "engine/render/camera.h"
#include "engine/render/post/post_process_stack.h"

namespace ormo::render {

// The stack on the camera, or null (also for a null camera).
inline engine::PostProcessStack* StackOf(engine::Camera* camera) {
  return camera ? camera->GetComponent<engine::PostProcessStack>() : nullptr;
}

// The stack when its effects can be driven: it has a profile. Otherwise null.
inline engine::PostProcessStack* Drivable(engine::PostProcessStack* stack) {
  return stack && stack->profile() ? stack : nullptr;
}

inline engine::PostProcessStack* DrivableStack(engine::Camera* camera) { return Drivable(StackOf(camera)); }

// The main camera's stack, kept in `kept` until it is gone and then found again; drivable, or null.
inline engine::PostProcessStack* KeptMainStack(engine::Handle<engine::PostProcessStack>& kept) {
  return Drivable(engine::KeepFound(kept, [] { return StackOf(engine::Camera::main()); }));
}

}  // namespace ormo::render
