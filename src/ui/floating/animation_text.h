// AnimationText: one floating UI element, typically a damage or healing number. It is born over a point of
// the world and then floats, scales and fades along a path picked at random from a path set. Scripts keep a
// pool of such elements: they set the cameras and the path set, call Play, and hear the id they gave back
// once the element stops, so that they can put it away.
//
// A run begins when the component becomes enabled and ends when it becomes disabled: at the end of its path
// (on game time, so a paused game pauses it), when a camera or the path set is missing, or when the scripts
// switch it off. The completion is called once per run. Main thread only, in the component's update.
#pragma once

#include <optional>

#include "engine/base/callback.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "ui/floating/animation_text_curve.h"

namespace ormo::ui {

class AnimationText : public engine::Component {
 public:
  using CompleteAction = engine::Callback<void(double)>;
  // Effect types up to this one change their opacity on every third frame only: many of them float at once.
  static constexpr int kSparseAlphaEffectType = 3;
  static constexpr int kAlphaFramePeriod = 3;
  static constexpr float kLeastAlpha = 0.01f;

  engine::Handle<engine::Camera> m_UICamera;
  bool m_KeepBornPosition = true;  // follows its world point while it floats
  Vector3 m_StartWorldPos{0};
  engine::Handle<engine::SceneObject> m_StartSceneObject;  // when set, its position is the start point
  engine::Handle<AnimationTextCurveList> m_CurveList;
  double m_cacheId = 0;
  int m_effectType = 0;

  void Play(const Vector3& startWorldPos, double cacheId, int effectType, CompleteAction completeAction);

  // The local position, under this element's parent, of the point of the UI camera's view that covers the
  // world point `p` in the scene camera's view.
  Vector3 OverlayPosition(const Vector3& p, const engine::Camera& sceneCamera,
                          const engine::Camera& uiCamera) const;
  void SetAlpha(float a);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    using T = AnimationText;
    type.Named("AnimationText");
    type.Base(engine::of<engine::Component>);
    type.Saved("m_UICamera", &T::m_UICamera, engine::Says("the camera that draws the UI"));
    type.Saved("m_KeepBornPosition", &T::m_KeepBornPosition,
               engine::Says("keep following the world point while it floats"));
    type.Saved("m_StartWorldPos", &T::m_StartWorldPos,
               engine::Says("the world point where the text is born"));
    type.Saved("m_StartSceneObject", &T::m_StartSceneObject,
               engine::Says("an object whose position is the start point, when set"));
    type.Saved("m_CurveList", &T::m_CurveList, engine::Says("the paths to choose from"));
    type.Saved("m_cacheId", &T::m_cacheId, engine::Says("the script's id, handed back on completion"));
    type.Saved("m_effectType", &T::m_effectType,
               engine::Says("the script's effect type, which also picks the path"));
    type.Method(
        "Play", &T::Play,
        engine::Says("startWorldPos, cacheId, effectType, completeAction",
                     "floats the text up from a world point; completeAction(cacheId) when its path ends"));
  }

 private:
  double m_StartTime = 0;  // game seconds
  int m_StartCount = 0;    // frame number
  std::optional<AnimationTextCurve> m_Curve;
  engine::Handle<engine::Camera> m_SceneCamera;
  engine::Handle<engine::Graphic> m_Graphic;
  bool m_ReverseX = false;  // born left of its parent's origin: the x path is mirrored
  Vector3 m_BeginLocalPos{0};
  Vector3 m_curScale{1};
  CompleteAction m_CompleteAction;
};

}  // namespace ormo::ui
