/*
 * Links riders to a carrier and takes them off again. Link mounts a rider's object as a sub-part
 * and records it; the two unlink calls take the record out first and then let PutDown unmount the
 * rider and stand it up. CheckLinkTarget ends links whose rider has left LINK by itself. State
 * changes can run callbacks that destroy the carrier or a rider, so handles are tested again after
 * such calls.
 */
#include "entity/link/entity_links.h"

#include <algorithm>

#include "core/world/common_tool.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "entity/avatar/entity_avatar.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {

EntityBehavior* EntityLinks::mainRider() const { return m_LinkTarget.get(); }

bool EntityLinks::Link(EntityBehavior& carrier, EntityBehavior* rider, const std::string& subPartName,
                       const std::string& mountPoint, const std::string& idleAnimName,
                       const std::string& runAnimName, bool slave, engine::SceneObject*& lastLinkGo) {
  lastLinkGo = nullptr;
  // The handle shows, after StateLink has run, whether the rider still exists; the raw pointer
  // cannot.
  const engine::Handle<EntityBehavior> held(rider);
  if (!held) return false;
  EntityAvatar& avatar = carrier.RequireAvatar();
  // A carrier without the node would leave the rider unparented, pinned to the world's origin.
  if (!core::CommonTool::FindChildNode(&carrier.transform(), mountPoint)) return false;
  // The old part comes off before the rider enters LINK, so when LINK is refused it is already
  // unmounted and lastLinkGo still names it.
  lastLinkGo = avatar.UnmountSubPart(subPartName, false);
  if (rider->StateLink(idleAnimName, runAnimName) == StateRetCode::RT_ER || !held) return false;
  if (slave) {
    m_LinkTargets.push_back({held, subPartName});
  } else {
    m_LinkTarget = held;
    m_LinkTargetName = subPartName;
    // A main rider also turns the carrier to its own heading, read before the mount makes it a
    // child; extra riders do not.
    carrier.SetAngle(rider->GetAngle());
  }
  avatar.MountSubPart(subPartName, mountPoint, &rider->sceneObject(), false);
  return true;
}

// Unmounts first, so that the position is set on a rider that no longer hangs under the carrier. A
// null subPartName skips the unmounting.
void EntityLinks::PutDown(EntityBehavior& carrier, EntityBehavior& rider, const std::string* subPartName) {
  const engine::Handle<EntityBehavior> alive(&rider);
  if (subPartName)
    if (EntityAvatar* avatar = carrier.avatar()) avatar->UnmountSubPart(*subPartName, false);
  rider.SetPosition(carrier.GetPosition(), true);
  // A rider that has already gone on to another state keeps that state.
  if (rider.IsStateLink()) rider.StateStand();
  if (!alive) return;
  engine::Transform& placed = rider.transform();
  const Vector3 euler = placed.localEulerAngles();
  // The mount may have left the rider tilted. Only the heading is kept: (10, 90, 5) becomes (0,
  // 90, 0).
  if (euler.x != 0 || euler.z != 0) placed.SetLocalEulerAngles(Vector3(0, euler.y, 0));
}

void EntityLinks::UnlinkTarget(EntityBehavior& carrier) {
  const engine::Handle<EntityBehavior> alive(&carrier);
  carrier.ResetAllStates();
  if (!alive) return;
  // Taken out first: a rider's callbacks may link or unlink again meanwhile.
  const std::vector<SLinkTargetInfo> extras = std::exchange(m_LinkTargets, {});
  for (const SLinkTargetInfo& info : extras) {
    if (EntityBehavior* rider = info.linkTarget.get()) PutDown(carrier, *rider, &info.linkTargetName);
    // These links belong to the carrier, so once it is gone the members below must not be touched.
    if (!alive) return;
  }
  const engine::Handle<EntityBehavior> main = std::exchange(m_LinkTarget, nullptr);
  const std::string name = std::exchange(m_LinkTargetName, "");
  if (EntityBehavior* rider = main.get()) PutDown(carrier, *rider, &name);
}

void EntityLinks::UnLinkTargetSlave(EntityBehavior& carrier, double uid) {
  const auto found = std::find_if(
      m_LinkTargets.begin(), m_LinkTargets.end(),
      [uid](const SLinkTargetInfo& info) { return info.linkTarget && info.linkTarget->Uid == uid; });
  if (found == m_LinkTargets.end()) return;
  // Copied because the erase destroys the entry, and erased before PutDown so that callbacks find
  // the rider already unlinked.
  const SLinkTargetInfo info = *found;
  m_LinkTargets.erase(found);
  if (EntityBehavior* rider = info.linkTarget.get()) PutDown(carrier, *rider, &info.linkTargetName);
}

void EntityLinks::CheckLinkTarget(EntityBehavior& carrier) {
  if (empty()) return;
  if (EntityBehavior* main = m_LinkTarget.get(); main && !main->IsStateLink()) {
    const engine::Handle<EntityBehavior> alive(&carrier);
    UnlinkTarget(carrier);
    if (alive) carrier.SetActive(false);
    return;
  }
  // Riders that have been destroyed are forgotten; those that left LINK are put down.
  std::erase_if(m_LinkTargets, [](const SLinkTargetInfo& info) { return !info.linkTarget; });
  for (std::size_t i = 0; i < m_LinkTargets.size();) {
    EntityBehavior* rider = m_LinkTargets[i].linkTarget.get();
    if (rider && !rider->IsStateLink()) {
      const engine::Handle<EntityBehavior> alive(&carrier);
      // The erase moves the next rider into position i, so i stays. With riders A, B, C and B
      // leaving, i remains 1 and C is looked at next.
      UnLinkTargetSlave(carrier, rider->Uid);
      if (!alive) return;
      continue;
    }
    ++i;
  }
}

void EntityLinks::PlayLinksIdle() {
  if (EntityBehavior* main = m_LinkTarget.get()) main->PlayStateLinkIdle();
  // The size is read again on each turn, so the list may change while a rider's animation call
  // runs.
  for (std::size_t i = 0; i < m_LinkTargets.size(); ++i)
    if (EntityBehavior* rider = m_LinkTargets[i].linkTarget.get()) rider->PlayStateLinkIdle();
}

void EntityLinks::PlayLinksRun() {
  if (EntityBehavior* main = m_LinkTarget.get()) main->PlayStateLinkRun();
  for (std::size_t i = 0; i < m_LinkTargets.size(); ++i)
    if (EntityBehavior* rider = m_LinkTargets[i].linkTarget.get()) rider->PlayStateLinkRun();
}

}  // namespace ormo::entity
