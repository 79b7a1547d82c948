// A shader as content: one GLSL ES 3.00 text that holds both stages, compiled once with VERTEX and once with
// FRAGMENT defined, and whose pragma lines state the fixed-function state:
//
//   #pragma name UI/Default
//   #pragma queue 3000                 (render queue; Transparent = 3000, Geometry = 2000, ...)
//   #pragma blend SrcAlpha OneMinusSrcAlpha      (or "off", "alpha", "additive")
//   #pragma zwrite off | on
//   #pragma ztest LessEqual | Always | ...
//   #pragma cull Back | Front | Off
//   #pragma tag RenderType Opaque
//   #pragma keywords RADIAL_BLUR WATER_WAVE      (the keywords that make variants)
//   #pragma target 35                  (the least graphics shader level it runs on; 0 when not given)
//
// GLSL ignores pragmas it does not know, so the text compiles as it stands. Parsing is pure.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gpu/gpu_types.h"

namespace ormo::engine {

struct ShaderSource {
  std::string name;
  std::string code;
  RenderState state;
  int queue = 2000;
  int target = 0;  // graphics shader level, as SystemInfo gives it
  std::map<std::string, std::string, std::less<>> tags;
  std::vector<std::string> keywords;

  // Unknown or malformed pragma values keep their defaults and are listed in `problems`.
  static ShaderSource Parse(std::string_view name, std::string_view code,
                            std::vector<std::string>* problems = nullptr);
};

inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueAlphaTest = 2450;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

}  // namespace ormo::engine
