/*
 * Supplies the GLSL text that fragment shaders call into for sun shadows and baked light. All its
 * declarations sit inside FRAGMENT, so the vertex stage gets nothing from it but the line reset,
 * and the lightmap part also needs LIGHTMAP_ON. The uniform names must match the ids that
 * ShadowMap registers.
 */
#include "engine/render/shader_library.h"

namespace ormo::engine {

// The sun term averages four depth comparisons half a texel either side of the point, so a point
// lit in three of them gets 0.75. Points outside the map count as lit.
std::string_view ShaderLibrary() {
  // Ends by numbering the lines of the shader's own text from 1 again, so that compiler messages point
  // into it.
  static constexpr std::string_view kLibrary = R"(#ifdef FRAGMENT
uniform highp sampler2D ormo_ShadowMap;
uniform mat4 ormo_WorldToShadow;
uniform vec4 ormo_ShadowParams;     // on (1) or off (0), depth bias, one texel in uv, normal offset in metres
uniform vec4 ormo_ShadowDirection;  // where the sun shines to
float ormo_ShadowDepth(vec2 uv) {
  return dot(texture(ormo_ShadowMap, uv).rgb, vec3(1.0, 1.0 / 255.0, 1.0 / 65025.0));
}
float ormo_SunShadow(vec3 world, vec3 normal) {
  if (ormo_ShadowParams.x < 0.5) return 1.0;
  vec3 n = normalize(normal + vec3(0.0, 0.0, 1e-6));
  if (dot(n, ormo_ShadowDirection.xyz) > 0.0) n = -n;
  vec4 at = ormo_WorldToShadow * vec4(world + n * ormo_ShadowParams.w, 1.0);
  vec3 place = at.xyz / at.w;
  if (place.x <= 0.0 || place.x >= 1.0 || place.y <= 0.0 || place.y >= 1.0 || place.z >= 1.0) return 1.0;
  float depth = place.z - ormo_ShadowParams.y;
  float lit = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 offset = (vec2(float(i & 1), float(i >> 1)) - 0.5) * ormo_ShadowParams.z;
    lit += step(depth, ormo_ShadowDepth(place.xy + offset));
  }
  return lit * 0.25;
}
#ifdef LIGHTMAP_ON
uniform sampler2D ormo_Lightmap;
uniform sampler2D ormo_ShadowMask;
uniform vec4 ormo_LightmapST;
vec3 ormo_BakedLight(vec2 uv) { return texture(ormo_Lightmap, uv * ormo_LightmapST.xy + ormo_LightmapST.zw).rgb; }
float ormo_BakedShadow(vec2 uv) {
  return texture(ormo_ShadowMask, uv * ormo_LightmapST.xy + ormo_LightmapST.zw).r;
}
#endif
#endif
#line 1
)";
  // The view refers to static storage, so it stays valid for the whole run.
  return kLibrary;
}

}  // namespace ormo::engine
