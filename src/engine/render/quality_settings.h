// The engine's quality switches: what the renderer may spend on anti-aliasing, filtering, skinning, lights,
// shadows and textures. The game sets them; the renderer reads them when it draws. Main thread only.
#pragma once

#include "engine/describe/class_info.h"

namespace ormo::engine {

enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };
enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class ShadowmaskMode { Shadowmask = 0, DistanceShadowmask = 1 };

struct QualityValues {
  int antiAliasing = 0;  // samples per pixel, 0 for none
  int vSyncCount = 0;
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
  int blendWeights = 4;  // bones per vertex
  int pixelLightCount = 4;
  bool realtimeReflectionProbes = true;
  ShadowQuality shadows = ShadowQuality::All;
  ShadowmaskMode shadowmaskMode = ShadowmaskMode::DistanceShadowmask;
  bool softParticles = true;
  int masterTextureLimit = 0;  // mip levels dropped from every texture
};

class QualitySettings {
 public:
  // The current values, to read or to change.
  static QualityValues& values();

  static int pixelLightCount() { return values().pixelLightCount; }
  static void SetPixelLightCount(int count) { values().pixelLightCount = count; }
  static int masterTextureLimit() { return values().masterTextureLimit; }
  static void SetMasterTextureLimit(int limit) { values().masterTextureLimit = limit; }

  static void Describe(auto& type) {
    type.Named("QualitySettings");
    type.StaticProperty("pixelLightCount", &QualitySettings::pixelLightCount,
                        &QualitySettings::SetPixelLightCount);
    type.StaticProperty("masterTextureLimit", &QualitySettings::masterTextureLimit,
                        &QualitySettings::SetMasterTextureLimit);
  }
};

}  // namespace ormo::engine
