// BonePhysics: springy bones (hair, cloth, tails). The nodes below its root follow the animation with
// inertia: each frame the animated pose is put back first, then every node is pulled toward where the
// animation wants it, keeps its distance to its parent, and its parent turns to point at it. The root and
// its own children keep their animated pose: the chains swing from them.
//
// Two switches govern every instance: a gate that says whether the simulation may run at all (the
// renderer's quality sets it) and whether its results are written back to the bones (off, the bones
// follow the animation alone while the simulation keeps running). Main thread only.
#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class Transform;

class BonePhysics final : public Component {
 public:
  Handle<Transform> root;       // none: the component's own node
  float damping = 0.1f;         // share of velocity lost each step
  float elasticity = 0.1f;      // pull toward the animated pose each step
  Vector3 gravity{0};           // units a second, each second
  float distanceToCamera = 20;  // farther from the main camera, nothing moves; 0 turns the test off

  static void SetApplyPhysics(bool apply);
  static bool applyPhysics();
  // Answers whether the simulation may run; unset, it may.
  static Callback<bool()>& canOpenPhysics();
  static bool CanOpenPhysics();

  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

  static void Describe(auto& type) {
    type.Named("BonePhysics");
    type.Base(of<Component>);
    type.Saved("root", &BonePhysics::root,
               Says("the node whose chains swing (none: the component's own node), as content gives it"));
    type.Saved("damping", &BonePhysics::damping,
               Says("the share of velocity lost each step, as content stores it"));
    type.Saved("elasticity", &BonePhysics::elasticity,
               Says("how strongly each node is pulled back toward its animated pose each step, as content "
                    "stores it"));
    type.Saved("gravity", &BonePhysics::gravity,
               Says("a pull on the nodes in units a second each second, as content stores it"));
    type.Saved("distanceToCamera", &BonePhysics::distanceToCamera,
               Says("beyond this distance from the main camera nothing moves (0 turns the test off), as "
                    "content stores it"));
    type.Static("SetApplyPhysics", &BonePhysics::SetApplyPhysics,
                Says("apply",
                     "whether the springy bones' results are written back to the bones, for every instance; "
                     "off, the bones follow the animation alone"));
    type.Static("CanOpenPhysics", &BonePhysics::CanOpenPhysics,
                Says("", "whether the simulation may run at all, as the renderer's quality decides"));
  }

 private:
  struct Node {
    Handle<Transform> bone;
    int parent = -1;
    Vector3 rest_position{0};  // local
    Quaternion rest_rotation{1, 0, 0, 0};
    Vector3 position{0};  // simulated, world
    Vector3 previous{0};
    float length = 0;  // to the parent
  };

  void Build();
  bool Near() const;

  std::vector<Node> nodes_;
  bool reset_ = false;  // the pose was put back this frame
};

}  // namespace ormo::engine
