/*
 * Implements both walks as recursion that asks the callback about a node before its children; the
 * lookup by name is a stopping walk whose refusal means "found".
 */
#include "core/utility/qv_node_traveler.h"

namespace ormo::core {
namespace {

bool Gone(const engine::Transform* node) { return !node || node->destroyed(); }

}  // namespace

bool QvNodeTraveler::TravelNodeFirstStop(engine::Transform* kTRS, const ON_WALK& fnWalk) {
  if (Gone(kTRS)) return true;
  if (!fnWalk(kTRS)) return false;
  // The node is tested again on each turn because its own visit, or one below it, may have
  // destroyed it.
  for (int i = 0; !Gone(kTRS) && i < kTRS->childCount(); ++i) {
    if (!TravelNodeFirstStop(kTRS->GetChild(i), fnWalk)) return false;
  }
  return true;
}

bool QvNodeTraveler::TravelNodeStep(engine::Transform* kTRS, const ON_WALK& fnWalk) {
  if (Gone(kTRS)) return true;
  if (!fnWalk(kTRS)) return false;
  // The child's answer is dropped, which confines a refusal to its own subtree.
  for (int i = 0; !Gone(kTRS) && i < kTRS->childCount(); ++i) TravelNodeStep(kTRS->GetChild(i), fnWalk);
  return true;
}

engine::Transform* QvNodeTraveler::FindFirstNodeByName(engine::Transform* kRoot, std::string_view strName) {
  engine::Transform* found = nullptr;
  TravelNodeFirstStop(kRoot, [&](engine::Transform* node) {
    if (node->sceneObject().name() != strName) return true;
    found = node;
    return false;
  });
  return found;
}

}  // namespace ormo::core
