// QvBaseFunc's scene-tree chores.
#include <algorithm>

#include "core/utility/qv_base_func.h"
#include "core/utility/qv_node_traveler.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::core {

// Climbs from the node to the root, noting names on the way, then joins them in reverse. With the
// flag set, "Icon" under "Body" under "Panel(Clone)" gives "Panel/Body/Icon".
std::string QvBaseFunc::GetFullObjectName(engine::Transform* trsK, bool bRemoveRootCloneString) {
  if (!trsK) return {};
  std::vector<const std::string*> names;
  engine::Transform* node = trsK;
  // The loop stops at the node without a parent, so the root's name is not in the list. It is
  // copied separately because it may be edited; the others are only pointed to.
  for (; node->parent(); node = node->parent()) names.push_back(&node->sceneObject().name());
  std::string root = node->sceneObject().name();
  if (bRemoveRootCloneString) {
    constexpr std::string_view kClone = "(Clone)";
    // Searching again from the same position also catches a marker that moves up after the erase:
    // "A(Clone)(Clone)" becomes "A".
    for (auto at = root.find(kClone); at != std::string::npos; at = root.find(kClone, at))
      root.erase(at, kClone.size());
  }
  std::string full = root;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    full += '/';
    full += **name;
  }
  return full;
}

void QvBaseFunc::SetActiveForSceneObject(engine::SceneObject* goK, bool bActive) {
  // Comparing first spares a SetActive call that would change nothing.
  if (goK && goK->activeFlag() != bActive) goK->SetActive(bActive);
}

void QvBaseFunc::FindNothingSelectedNode(engine::Transform* trsRoot,
                                         std::vector<engine::Transform*>* listTRS) {
  if (!trsRoot || !listTRS) return;
  QvNodeTraveler::TravelNodeFirstStop(trsRoot, [listTRS](engine::Transform* node) {
    const auto& components = node->sceneObject().components();
    const bool missing =
        std::any_of(components.begin(), components.end(),
                    [](const engine::Component* component) { return !component || component->destroyed(); });
    // The list may come in already filled, so a node that is in it is not added twice; each such
    // test scans the whole list.
    if (missing && std::find(listTRS->begin(), listTRS->end(), node) == listTRS->end())
      listTRS->push_back(node);
    // Always true, so the walk covers the whole tree.
    return true;
  });
}

void QvBaseFunc::SetAllLayer(engine::SceneObject* kRootGO, int iLayer,
                             const ON_SCENE_OBJECT_CONDITION& fnCondition) {
  if (!kRootGO) return;
  QvNodeTraveler::TravelNodeFirstStop(&kRootGO->transform(), [&](engine::Transform* node) {
    engine::SceneObject* object = &node->sceneObject();
    // The empty condition is tested first because calling an empty std::function throws. An object
    // that fails the condition keeps its layer, but its children are still visited.
    if (!fnCondition || fnCondition(object)) object->SetLayer(iLayer);
    return true;
  });
}

}  // namespace ormo::core
