// EntityLinks: the riders an entity carries. A carrier (a mount, say) takes a rider's scene object as one
// of its sub-parts under a named node, and the rider enters LINK, sitting still there and playing its ride
// animations. A carrier has at most one main rider and any number of extra riders; when a rider's LINK ends
// for any reason, the carrier's per-frame check puts it down, and a carrier that loses its main rider that
// way puts every rider down and deactivates itself.
//
// Owned by the carrier's facade, which offers these operations to scripts. Riders are held weakly: a rider
// that has been destroyed is skipped, and the per-frame check forgets it. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/object/handle.h"

namespace ormo::engine {
class SceneObject;
}  // namespace ormo::engine

namespace ormo::entity {

class EntityBehavior;

struct SLinkTargetInfo {
  engine::Handle<EntityBehavior> linkTarget;
  std::string linkTargetName;
};

class EntityLinks {
 public:
  // Makes `rider` the main rider (`slave` false) or an extra one. `lastLinkGo` is what the carrier held
  // under `subPartName` before, now unmounted; false when the rider is gone, refuses LINK, or the carrier
  // has no node `mountPoint`.
  bool Link(EntityBehavior& carrier, EntityBehavior* rider, const std::string& subPartName,
            const std::string& mountPoint, const std::string& idleAnimName, const std::string& runAnimName,
            bool slave, engine::SceneObject*& lastLinkGo);
  void UnlinkTarget(EntityBehavior& carrier);
  void UnLinkTargetSlave(EntityBehavior& carrier, double uid);
  void CheckLinkTarget(EntityBehavior& carrier);
  void PlayLinksIdle();
  void PlayLinksRun();

  EntityBehavior* mainRider() const;
  const std::string& mainRiderName() const { return m_LinkTargetName; }
  const std::vector<SLinkTargetInfo>& extraRiders() const { return m_LinkTargets; }
  // No rider, not even one since destroyed, is recorded: there is nothing to check.
  bool empty() const { return m_LinkTarget.id().empty() && m_LinkTargets.empty(); }

 private:
  void PutDown(EntityBehavior& carrier, EntityBehavior& rider, const std::string* subPartName);

  engine::Handle<EntityBehavior> m_LinkTarget;
  std::string m_LinkTargetName;
  std::vector<SLinkTargetInfo> m_LinkTargets;
};

}  // namespace ormo::entity
