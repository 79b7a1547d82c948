// The script callbacks of entity presentation: assigned once by the scripts, shared by every entity, and
// called with the entity's uid first. A callback that is not assigned is skipped.
//
// They live in one Global so that a restart, which replaces the script machine, releases them all at once.
// Main thread only.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/math/math.h"

namespace ormo::entity {

using UidCallback = engine::Callback<void(double)>;
using UidFloatCallback = engine::Callback<void(double, float)>;
using UidBoolCallback = engine::Callback<void(double, bool)>;
using UidStringCallback = engine::Callback<void(double, std::string)>;
using SkillKeyEventCallback = engine::Callback<void(double, int, std::string)>;
using AutoJumpCallback = engine::Callback<void(double, Vector3, Vector3)>;

struct EntityCallbacks {
  SkillKeyEventCallback onSkillKeyEventCallback;
  UidFloatCallback onBeginNavigationCallback;
  UidCallback onStopNavigationCallback;
  AutoJumpCallback onBeginAutoJumpCallback;
  UidBoolCallback onStopAutoJumpCallback;
  UidCallback onStateStandStartCallback;
  UidCallback onStateStandEndCallback;
  UidFloatCallback onMoveGroundStartCallback;
  UidCallback onMoveGroundStopCallback;
  UidCallback onStateDeadEndCallback;
  UidStringCallback onFootstepCallback;
  UidCallback onCollectLoopCallback;
  UidCallback onCollectLoopEndCallback;
  UidBoolCallback onCollectEndCallback;
  UidCallback onUnlinkCallback;
  UidCallback onGuardToIdleCallback;

  // Layer masks of what the entities' moves collide with; -1 until the first entity is enabled.
  int colliderLaysKing = -1;
  int colliderLaysOther = -1;
};

EntityCallbacks& Callbacks();

// Calls the callback when it is assigned. The call works on a copy, so the callback may be reassigned
// from inside.
template <class Callback, class... Args>
void Raise(Callback EntityCallbacks::*which, Args&&... args) {
  const Callback callback = Callbacks().*which;
  if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace ormo::entity
