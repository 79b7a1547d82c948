// PinchGestureRecognizer: a two-finger pinch reported to one handler as scale, rotation (always 0),
// centroid and state. A gesture is measured on the first frame on which fingers 0 and 1 are down; the
// next frames report Begin (while the stored scale is still exactly 1), then Changed whenever the scale
// moves by more than 0.001. It ends with End only when a new finger touches down while two are down, so a
// gesture whose fingers were lifted stays open until then. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/callback.h"
#include "engine/device/input.h"
#include "engine/ui/ui_component.h"

namespace ormo::ui {

enum class GestureState { NONE = 0, Begin = 1, Changed = 2, End = 3 };

struct GestureStateNames {
  static void Describe(auto& type) {
    type.Named("GestureState");
    type.Constant("NULL", int(GestureState::NONE), engine::Says("no pinch yet"));
    type.Constant("Begin", int(GestureState::Begin), engine::Says("a pinch began"));
    type.Constant("Changed", int(GestureState::Changed), engine::Says("a pinch moved"));
    type.Constant("End", int(GestureState::End), engine::Says("a pinch ended"));
  }
};

// (scale, rotation, centroid, state)
using GestureHandler = engine::Callback<void(float, float, Vector2, int)>;

class PinchGestureInfo {
 public:
  static constexpr float kScaleStep = 0.001f;  // smaller changes update the scale without a report

  std::map<int, Vector2> m_touches;  // finger id -> screen position
  float m_scale = 1;
  float m_rot = 0;
  GestureState m_state = GestureState::NONE;
  Vector2 m_centroid{0};
  Vector2 m_initDir{0};
  float m_initDis = -1;  // -1 until measured
  GestureHandler gestureHandler;

  PinchGestureInfo() = default;
  // Shared between the recognizer and the scripts, never copied.
  PinchGestureInfo(const PinchGestureInfo&) = delete;
  PinchGestureInfo& operator=(const PinchGestureInfo&) = delete;

  static std::shared_ptr<PinchGestureInfo> Make() { return std::make_shared<PinchGestureInfo>(); }
  // The fingers of this frame, by id: takes them when the gesture has none yet, else follows its own.
  void UpdateTouches(const std::map<int, Vector2>& touches);

  static void Describe(auto& type) {
    using P = PinchGestureInfo;
    type.Named("PinchGestureInfo");
    type.Constructor(&P::Make, engine::Says("", "an empty pinch"));
    type.Field("m_touches", &P::m_touches, engine::Says("finger id to screen position"));
    type.Field("m_scale", &P::m_scale, engine::Says("the pinch's scale against its start"));
    type.Field("m_rot", &P::m_rot, engine::Says("the pinch's rotation (always 0)"));
    type.Field("m_state", &P::m_state, engine::Says("the pinch's state"));
    type.Field("m_centroid", &P::m_centroid, engine::Says("the point between the fingers"));
    type.Field("m_initDir", &P::m_initDir, engine::Says("the fingers' direction at the start"));
    type.Field("m_initDis", &P::m_initDis,
               engine::Says("the fingers' distance at the start, -1 until measured"));
    type.Field("gestureHandler", &P::gestureHandler, engine::Says("function(gesture) as the pinch changes"));
    type.Method("UpdateTouches", &P::UpdateTouches,
                engine::Says("touches", "takes this frame's fingers by id"));
  }

 private:
  void Report();
};

class PinchGestureRecognizer : public engine::UIComponent {
 public:
  std::shared_ptr<PinchGestureInfo> m_curGesture;
  GestureHandler m_gestureHandler;

  void SetHandler(GestureHandler handler);

  void Update() override;

  static void Describe(auto& type) {
    using P = PinchGestureRecognizer;
    type.Named("PinchGestureRecognizer");
    type.Base(engine::of<engine::UIComponent>);
    type.Field("m_curGesture", &P::m_curGesture, engine::Says("the pinch under way, or nil"));
    type.Field("m_gestureHandler", &P::m_gestureHandler,
               engine::Says("function(gesture) as the pinch changes"));
    type.Method("SetHandler", &P::SetHandler, engine::Says("handler", "sets the pinch handler"));
  }
};

}  // namespace ormo::ui
