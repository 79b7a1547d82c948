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
  };
  Settings settings;
  void Reset() { settings = {}; }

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
  };
  Settings settings;
  void Reset() { settings = {}; }
};

class RadialBlurModel final : public PostProcessModel {
 public:
  struct Settings {
    float sampleDistance = 0.2f;
    float strength = 3;
  };
  Settings settings;
  void Reset() { settings = {}; }
};

class WaterWaveModel final : public PostProcessModel {
 public:
  struct Settings {
    float waterWaveDistance = 30;
    float waterWaveSpeed = 10;
    float waterWaveStrength = 3;
  };
  Settings settings;
  void Reset() { settings = {}; }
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

  static void Describe(auto& type) {
    type.Named("PostProcessProfile");
    type.Base(of<Asset>);
  }
};

}  // namespace ormo::engine
