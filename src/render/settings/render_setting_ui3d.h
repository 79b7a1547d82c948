// RenderSettingUI3D: a 3D view shown inside the UI. While it is shown it gives the scene's render settings
// its own ambient and fog, the PERFECT quality, and no wetness; hiding it gives back what it took.
//
// What a view takes is kept with the render-settings object it came from, and goes back only to that one
// while it lives. Views may be shown over each other: the last shown is Instance(), and a view hidden while
// a later one still shows hands its saved state to that later view, so the scene gets back what it had
// before the first. Main thread only.
#pragma once

#include <optional>

#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "render/settings/render_records.h"

namespace ormo::render {

class RenderSetting;

class RenderSettingUI3D : public engine::Component {
 public:
  float ambientStrength = 1;
  Color ambientColor{1, 1, 1, 1};
  FogParams fogParams;

  // The view shown last, or null when none is shown.
  static RenderSettingUI3D* Instance();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("RenderSettingUI3D");
    type.Base(engine::of<engine::Component>);
    type.Saved("ambientStrength", &RenderSettingUI3D::ambientStrength,
               engine::Says("the ambient light's strength for UI models"));
    type.Saved("ambientColor", &RenderSettingUI3D::ambientColor,
               engine::Says("the ambient light's colour for UI models"));
    type.Saved("fogParams", &RenderSettingUI3D::fogParams, engine::Says("the fog for UI models"));
  }

 private:
  struct Saved {
    engine::Handle<RenderSetting> from;
    float ambientStrength = 1;
    Color ambientColor;
    FogParams fogParams;
    RenderQuality renderQuality = RenderQuality::PERFECT;
  };
  std::optional<Saved> m_Saved;
  bool m_IsWetEnabled = false;
};

}  // namespace ormo::render
