// BoxColliderDrawer: a development component that outlines its object's box collider in every camera's
// picture, as twelve lines in `color`. It makes its own line material when it starts, from the editor's
// plain-colour shader where the content has one, else the engine's unlit colour. Main thread only.
#pragma once

#include <array>

#include "app/dev/editor_color.h"
#include "engine/assets/material.h"
#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace ormo::engine {
class Camera;
}

namespace ormo::app {

class BoxColliderDrawer final : public engine::Component {
 public:
  static constexpr const char* kShader = "Editor/PureColor/PureColor";

  Color color = EditorColor::white;
  engine::AssetRef<engine::Material> lineMat;
  engine::Handle<engine::BoxCollider> mCollider;

  // The box's corners in world space: c0 (-,-,-), c1 (+,-,-), c2 (+,-,+), c3 (-,-,+), then c4 to c7 the
  // same at +y.
  static std::array<Vector3, 8> WorldCorners(const engine::BoxCollider& box);
  // Pairs of corners joined by the twelve edges, in the order they are drawn.
  static constexpr std::array<std::array<int, 2>, 12> kEdges = {
      {{0, 1}, {0, 3}, {0, 4}, {5, 1}, {5, 4}, {5, 6}, {2, 1}, {2, 3}, {2, 6}, {7, 3}, {7, 4}, {7, 6}}};

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("BoxColliderDrawer");
    type.Base(engine::of<engine::Component>);
    type.Saved("color", &BoxColliderDrawer::color, engine::Says("the colour of the collider's outline"));
  }

 private:
  void Draw(engine::Camera& camera);
};

}  // namespace ormo::app
