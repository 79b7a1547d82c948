// Depth-first walks over a node tree, pre-order, children in index order. The child count is read again
// before each child, so children that a visit adds are reached and removed ones are skipped. Stateless and
// re-entrant: a visit may start another walk. Main thread only, like the nodes.
#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::core {

class QvNodeTraveler {
 public:
  // Answers true to go on, false to refuse the node.
  using ON_WALK = std::function<bool(engine::Transform* kTRS)>;

  // A refusal anywhere stops the whole walk; answers false then. A null or destroyed node is done at once.
  static bool TravelNodeFirstStop(engine::Transform* kTRS, const ON_WALK& fnWalk);
  // A refusal prunes that node's subtree only; answers false when the start node itself is refused.
  static bool TravelNodeStep(engine::Transform* kTRS, const ON_WALK& fnWalk);

  // The first node in walk order, the start node included, whose name is exactly strName.
  static engine::Transform* FindFirstNodeByName(engine::Transform* kRoot, std::string_view strName);

  // The X on that first node; null when the node has none, even when a later node of the name has one.
  template <class X>
  static X* FindFirstComponentByName(engine::Transform* kRoot, std::string_view strName) {
    engine::Transform* node = FindFirstNodeByName(kRoot, strName);
    return node ? node->sceneObject().GetComponent<X>() : nullptr;
  }
};

}  // namespace ormo::core
