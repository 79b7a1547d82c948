// The settings of a camera's post-processing stack: one model per effect, each with an enabled switch, an
// override flag that keeps it counted as on, and its settings. A profile is an asset; a camera's stack works
// on its own clone, so that run-time changes never reach the scene's profile. Content writes a profile as
// JSON (FromJson); every field is optional. Main thread only.
#pragma once

#include <string_view>

#include "engine/animation/curve.h"
#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace ormo::engine {

class PostProcessModel {
 public:
  bool enabled() const { return enabled_; }
  // Switching a model on validates its settings first.
  void SetEnabled(bool on);
  bool IsOverride() const { return m_IsOverride; }
  void SetOverride(bool on) { m_IsOverride = on; }
  bool activeOrOverridden() const { return enabled_ || m_IsOverride; }

  bool m_IsOverride = false;

  // What scripts see of every model: the switch, the override, the settings (a copy, written back whole), and
  // the reset to the defaults.
  template <class M>
  static void DescribeModel(auto& type, std::string_view name) {
    type.Named(name);
    type.Nested("Settings", of<typename M::Settings>, Says("the model's settings, a value"));
    type.Property("enabled", &M::enabled, &M::SetEnabled,
                  Says("whether the effect is on; switching it on first brings its settings into range"));
    type.Field("m_IsOverride", &M::m_IsOverride, Says("keeps the effect counted as on while true"));
    type.Property("IsOverride", &M::IsOverride, Says("m_IsOverride, read only"));
    type.Field("settings", &M::settings, Says("a copy of the settings; assign one to change them"));
    type.Method("Reset", &M::Reset, Says("", "gives the settings their defaults back"));
  }

 protected:
  virtual void Validate() {}
  virtual ~PostProcessModel() = default;
  bool enabled_ = false;
};

class BloomModel final : public PostProcessModel {
 public:
  struct Settings {
    float intensity = 0.5f;
    float threshold = 1.1f;  // in gamma space
    float softKnee = 0.5f;   // 0 to 1

    static void Describe(auto& type) {
      type.Named("BloomSettings");
      type.Field("intensity", &Settings::intensity, Says("how strong the glow is, 0 or more"));
      type.Field("threshold", &Settings::threshold,
                 Says("the brightness, in gamma space, where glow begins"));
      type.Field("softKnee", &Settings::softKnee,
                 Says("0 to 1: how gently the glow starts at the threshold"));
    }
  };
  Settings settings;
  void Reset() { settings = {}; }

  static void Describe(auto& type) { DescribeModel<BloomModel>(type, "BloomModel"); }

 protected:
  void Validate() override;
};

class ColorGradingModel final : public PostProcessModel {
 public:
  struct BasicSettings {
    float postExposure = 0;  // EV
    float temperature = 0;   // -100 to 100
    float tint = 0;          // -100 to 100
    float hueShift = 0;      // degrees, -180 to 180
    float saturation = 1;    // 0 to 2
    float contrast = 1;      // 0 to 2
    bool operator==(const BasicSettings&) const = default;

    static void Describe(auto& type) {
      type.Named("ColorGradingBasicSettings");
      type.Field("postExposure", &BasicSettings::postExposure, Says("exposure added, in EV"));
      type.Field("temperature", &BasicSettings::temperature, Says("-100 (cool) to 100 (warm)"));
      type.Field("tint", &BasicSettings::tint, Says("-100 (green) to 100 (magenta)"));
      type.Field("hueShift", &BasicSettings::hueShift, Says("degrees, -180 to 180"));
      type.Field("saturation", &BasicSettings::saturation,
                 Says("0 (grey) to 2; 1 leaves colours as they are"));
      type.Field("contrast", &BasicSettings::contrast, Says("0 to 2; 1 leaves contrast as it is"));
    }
  };
  // Curves over [0, 1] applied last, the master one to every channel first; a curve without keys leaves
  // its channel as it is.
  struct CurvesSettings {
    AnimationCurve master, red, green, blue;
    bool operator==(const CurvesSettings&) const = default;
  };
  struct Settings {
    int tonemapper = 0;  // 0 none, 1 ACES, 2 neutral
    BasicSettings basic;
    CurvesSettings curves;
    bool operator==(const Settings&) const = default;

    static void Describe(auto& type) {
      type.Named("ColorGradingSettings");
      type.Nested("BasicSettings", of<BasicSettings>, Says("the six basic values, a value"));
      type.Field("tonemapper", &Settings::tonemapper, Says("0 none, 1 ACES, 2 neutral"));
      type.Field("basic", &Settings::basic, Says("a copy of the basic values; assign one to change them"));
    }
  };
  Settings settings;
  void Reset() { settings = {}; }

  static void Describe(auto& type) { DescribeModel<ColorGradingModel>(type, "ColorGradingModel"); }
};

class RadialBlurModel final : public PostProcessModel {
 public:
  struct Settings {
    float sampleDistance = 0.2f;
    float strength = 3;

    static void Describe(auto& type) {
      type.Named("RadialBlurSettings");
      type.Field("sampleDistance", &Settings::sampleDistance, Says("how far apart the blur's samples lie"));
      type.Field("strength", &Settings::strength, Says("how much of the blurred picture is laid over"));
    }
  };
  Settings settings;
  void Reset() { settings = {}; }

  static void Describe(auto& type) { DescribeModel<RadialBlurModel>(type, "RadialBlurModel"); }
};

class WaterWaveModel final : public PostProcessModel {
 public:
  struct Settings {
    float waterWaveDistance = 30;
    float waterWaveSpeed = 10;
    float waterWaveStrength = 3;

    static void Describe(auto& type) {
      type.Named("WaterWaveSettings");
      type.Field("waterWaveDistance", &Settings::waterWaveDistance, Says("the spacing of the ripples"));
      type.Field("waterWaveSpeed", &Settings::waterWaveSpeed, Says("how fast the ripples travel"));
      type.Field("waterWaveStrength", &Settings::waterWaveStrength,
                 Says("how far the ripples bend the picture"));
    }
  };
  Settings settings;
  void Reset() { settings = {}; }

  static void Describe(auto& type) { DescribeModel<WaterWaveModel>(type, "WaterWaveModel"); }
};

class PostProcessProfile final : public Asset {
 public:
  BloomModel bloom;
  ColorGradingModel colorGrading;
  RadialBlurModel radialBlur;
  WaterWaveModel waterWave;

  // A new profile with the same values, named as this one.
  PostProcessProfile* Clone() const;
  // A profile read from JSON; fields left out keep their defaults, and text that is no JSON object gives
  // a profile of defaults, with one log line.
  static PostProcessProfile* FromJson(std::string_view name, std::string_view json);
  // A fresh profile from what content holds: a clone of a profile, or one read from a data asset. Null
  // for anything else.
  static PostProcessProfile* CopyOf(const Asset* asset);

  // Scripts reach each model in place, through the profile, for as long as the profile exists.
  BloomModel& bloomModel() { return bloom; }
  ColorGradingModel& colorGradingModel() { return colorGrading; }
  RadialBlurModel& radialBlurModel() { return radialBlur; }
  WaterWaveModel& waterWaveModel() { return waterWave; }

  static void Describe(auto& type) {
    type.Named("PostProcessProfile");
    type.Base(of<Asset>);
    type.Property("bloom", &PostProcessProfile::bloomModel, Says("the bloom model, in place"));
    type.Property("colorGrading", &PostProcessProfile::colorGradingModel,
                  Says("the colour-grading model, in place (switched and blended, not drawn)"));
    type.Property("radialBlur", &PostProcessProfile::radialBlurModel,
                  Says("the radial-blur model, in place"));
    type.Property("waterWave", &PostProcessProfile::waterWaveModel, Says("the water-wave model, in place"));
  }
};

}  // namespace ormo::engine
