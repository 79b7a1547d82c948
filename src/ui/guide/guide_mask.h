// GuideMask: a dark layer in the graphic's colour over the screen, with a hole around a target control and
// all of its children. Presses on the target's own rectangle pass through to it; presses anywhere else are
// caught. Without a target it draws its whole rectangle and catches every press.
//
// The hole is computed at once by SetTarget, and again by UpdateTarget for a target that moved or changed
// size; the mesh is rebuilt only when a corner of the hole changed. Main thread only.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui {

class GuideMask : public engine::Graphic, public engine::RaycastFilter {
 public:
  void SetTarget(engine::RectTransform* target);
  void UpdateTarget();

  bool IsRaycastLocationValid(const Vector2& screen_point, const engine::Camera* camera) override;

  void Awake() override;

  static void Describe(auto& type) {
    type.Named("GuideMask");
    type.Base(engine::of<engine::Graphic>);
    type.Method("SetTarget", &GuideMask::SetTarget,
                engine::Says("target", "cuts the mask's hole around the target"));
    type.Method("UpdateTarget", &GuideMask::UpdateTarget,
                engine::Says("", "cuts the hole again, for a target that moved or changed size"));
  }

  // The hole's corners in the mask's space; both zero while there is no hole.
  const Vector3& targetMin() const { return _targetMin; }
  const Vector3& targetMax() const { return _targetMax; }

 protected:
  void OnPopulateMesh(engine::MeshBuilder& mesh) override;

 private:
  void Refresh();
  void SetHole(const Vector3& min, const Vector3& max);

  engine::Handle<engine::RectTransform> _target;
  Vector3 _targetMin{0};
  Vector3 _targetMax{0};
  bool _canRefresh = true;
  engine::Handle<engine::Transform> _cacheTrans;
};

}  // namespace ormo::ui
