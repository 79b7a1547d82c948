// UIModelEffect: while a 3D model shows inside a UI screen, relights the scene's main light for it (its own
// angle, lighting the UI model layer instead of the world's entities), gives it its own shadow colour and
// near shadows, and lets the spring bones move; closing gives the scene back. Only what opening saved is
// put back, and only to the light and the render settings it came from. The light's shadow bias stays.
//
// The main light is the sun-shadow system's sun. Scripts open and close it; main thread only.
#pragma once

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "render/settings/render_setting.h"

namespace ormo::render {

class UIModelEffect final : public engine::Component {
 public:
  Vector3 mainLightRotation{49, 42.2f, 0};  // Euler degrees of the main light while open
  Color shadowColor{0.11f, 0.15f, 0.2f, 1};

  void Open();
  void Close();
  bool isOpen() const { return m_IsOpen; }

  void OnEnable() override;

  static void Describe(auto& type) {
    type.Named("UIModelEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("mainLightRotation", &UIModelEffect::mainLightRotation,
               engine::Says("the main light's Euler angles while open"));
    type.Saved("shadowColor", &UIModelEffect::shadowColor, engine::Says("the shadow colour while open"));
    type.Field("mainLightRotation", &UIModelEffect::mainLightRotation,
               engine::Says("the main light's Euler angles while open"));
    type.Field("shadowColor", &UIModelEffect::shadowColor, engine::Says("the shadow colour while open"));
    type.Property("isOpen", &UIModelEffect::isOpen,
                  engine::Says("true while the model's lighting is applied"));
    type.Method("Open", &UIModelEffect::Open,
                engine::Says("", "lights the scene for a model shown in the UI"));
    type.Method("Close", &UIModelEffect::Close, engine::Says("", "gives the scene its own lighting back"));
  }

 private:
  static engine::Light* MainLight();

  Quaternion m_SceneLightRotation{1, 0, 0, 0};
  Color m_SceneShadowColor;
  int m_UI3DMask = -1;
  int m_Scene3DMask = -1;
  bool m_IsOpen = false;
  // What opening changed, so that closing restores those objects alone; empty when opening changed nothing.
  engine::Handle<engine::Light> saved_light_;
  engine::Handle<RenderSetting> saved_setting_;
};

}  // namespace ormo::render
