/*
 * Each late update drops expired segments before it checks whether to record, so a stopped trail,
 * or one missing a node, still fades out.
 */
#include "engine/effects/weapon_trail.h"

#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::engine {

void WeaponTrail::LateUpdate() {
  const double now = Time::time();
  std::erase_if(segments_, [&](const Segment& segment) { return now - segment.born >= time; });
  if (!active) return;
  const Transform* from = base.get();
  const Transform* to = tip.get();
  if (!from || !to) return;
  segments_.push_back({from->position(), to->position(), now});
}

}  // namespace ormo::engine
