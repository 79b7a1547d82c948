#include "engine/render/builtin_shaders.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace ormo::engine {
namespace {

// The two unlit texture shaders run the same program: the texture, tiled and offset by _MainTex_ST, times
// the vertex colour.
constexpr std::string_view kUnlitTextureProgram = R"(uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
#ifdef VERTEX
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color * _Color;
  gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = texture(_MainTex, v_uv) * v_color; }
#endif
)";

constexpr std::string_view kUnlitTexture = R"(#pragma name Unlit/Texture
#pragma queue Geometry
#pragma tag RenderType Opaque
)";

constexpr std::string_view kUnlitTransparent = R"(#pragma name Unlit/Transparent
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma tag RenderType Transparent
#pragma cull Off
)";

constexpr const char* kUnlitColor = R"(#pragma name Unlit/Color
#pragma queue Geometry
#pragma tag RenderType Opaque
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform vec4 _Color;
#ifdef VERTEX
void main() { gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() { o_color = _Color; }
#endif
)";

// The sun (one directional light), up to four point lights fading to nothing at their range, and an
// ambient term: enough to see shapes and what lights them.
constexpr const char* kLit = R"(#pragma name Lit/Diffuse
#pragma queue Geometry
#pragma tag RenderType Opaque
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 ormo_LightDirection;
uniform vec4 ormo_LightColor;
uniform vec4 ormo_AmbientLight;
uniform float ormo_PointLightCount;
uniform vec4 ormo_PointLightPosition0;
uniform vec4 ormo_PointLightPosition1;
uniform vec4 ormo_PointLightPosition2;
uniform vec4 ormo_PointLightPosition3;
uniform vec4 ormo_PointLightColor0;
uniform vec4 ormo_PointLightColor1;
uniform vec4 ormo_PointLightColor2;
uniform vec4 ormo_PointLightColor3;
#ifdef VERTEX
out vec2 v_uv;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
void main() {
  v_uv = a_uv0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_normal = mat3(ormo_ObjectToWorld) * a_normal;
  v_color = a_color * _Color;
  vec4 world = ormo_ObjectToWorld * vec4(a_position, 1.0);
  v_world = world.xyz;
  gl_Position = ormo_MatrixVP * world;
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
out vec4 o_color;
vec3 Point(vec3 n, vec4 place, vec4 color) {
  vec3 to = place.xyz - v_world;
  float fade = clamp(1.0 - length(to) / place.w, 0.0, 1.0);
  return color.rgb * max(dot(n, normalize(to + vec3(0.0, 0.0, 1e-6))), 0.0) * fade * fade;
}
void main() {
  vec3 n = normalize(v_normal);
  vec3 light = ormo_AmbientLight.rgb +
               ormo_LightColor.rgb * max(dot(n, -normalize(ormo_LightDirection.xyz + vec3(0.0, 0.0, 1e-6))), 0.0);
  if (ormo_PointLightCount > 0.5) light += Point(n, ormo_PointLightPosition0, ormo_PointLightColor0);
  if (ormo_PointLightCount > 1.5) light += Point(n, ormo_PointLightPosition1, ormo_PointLightColor1);
  if (ormo_PointLightCount > 2.5) light += Point(n, ormo_PointLightPosition2, ormo_PointLightColor2);
  if (ormo_PointLightCount > 3.5) light += Point(n, ormo_PointLightPosition3, ormo_PointLightColor3);
  vec4 albedo = texture(_MainTex, v_uv) * v_color;
  o_color = vec4(albedo.rgb * light, albedo.a);
}
#endif
)";

// UI graphics and text: a pixel's colour from the texture and the vertex colour, clipped to _ClipRect (canvas
// space) when UI_CLIP_RECT is on. The two differ only in that colour: text takes its alpha alone from the
// texture, since glyphs are one-channel.
constexpr std::string_view kUiProgramStart = R"(#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
#pragma tag RenderType Transparent
#pragma keywords UI_CLIP_RECT
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;
#ifdef VERTEX
out vec2 v_uv;
out vec4 v_color;
out vec2 v_canvas;
void main() {
  v_uv = a_uv0;
  v_color = a_color * _Color;
  v_canvas = a_position.xy;
  gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
in vec2 v_canvas;
out vec4 o_color;
void main() {
  vec4 color = )";
constexpr std::string_view kUiProgramEnd = R"(;
#ifdef UI_CLIP_RECT
  vec2 inside = step(_ClipRect.xy, v_canvas) * step(v_canvas, _ClipRect.zw);
  color.a *= inside.x * inside.y;
#endif
  if (color.a <= 0.001) discard;
  o_color = color;
}
#endif
)";

constexpr std::string_view kUi = "#pragma name UI/Default\n";
constexpr std::string_view kUiColor = "texture(_MainTex, v_uv) * v_color";
constexpr std::string_view kText = "#pragma name UI/Text\n";
constexpr std::string_view kTextColor = "vec4(v_color.rgb, v_color.a * texture(_MainTex, v_uv).a)";

// Copies _MainTex over the whole target: the vertices are the full-screen quad in clip space.
constexpr const char* kBlit = R"(#pragma name Hidden/Blit
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
uniform sampler2D _MainTex;
#ifdef VERTEX
out vec2 v_uv;
void main() {
  v_uv = a_uv0;
  gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = texture(_MainTex, v_uv); }
#endif
)";

// Magenta, so that a broken shader is seen at once and never mistaken for content.
constexpr const char* kError = R"(#pragma name Hidden/Error
#pragma queue Geometry
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
#ifdef VERTEX
void main() { gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

// Writes the depth of an occluder as the sun sees it, packed into three channels of eight bits (see
// ormo_ShadowDepth in the shader library, which reads it back). Both faces cast.
constexpr const char* kShadowCaster = R"(#pragma name Hidden/Shadow Caster
#pragma cull Off
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
#ifdef VERTEX
void main() { gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() {
  vec3 bytes = fract(gl_FragCoord.z * vec3(1.0, 255.0, 65025.0));
  bytes.xy -= bytes.yz / 255.0;
  o_color = vec4(bytes, 1.0);
}
#endif
)";

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined += part;
  return joined;
}

}  // namespace

const char* BuiltinShaderCode(std::string_view name) {
  static const std::array<std::pair<std::string_view, std::string>, 9> builtins{{
      {kShaderUnlitTexture, Joined({kUnlitTexture, kUnlitTextureProgram})},
      {kShaderUnlitColor, kUnlitColor},
      {kShaderUnlitTransparent, Joined({kUnlitTransparent, kUnlitTextureProgram})},
      {kShaderLit, kLit},
      {kShaderUi, Joined({kUi, kUiProgramStart, kUiColor, kUiProgramEnd})},
      {kShaderText, Joined({kText, kUiProgramStart, kTextColor, kUiProgramEnd})},
      {kShaderBlit, kBlit},
      {kShaderError, kError},
      {kShaderShadowCaster, kShadowCaster},
  }};
  for (const auto& [builtin, code] : builtins)
    if (builtin == name) return code.c_str();
  return nullptr;
}

}  // namespace ormo::engine
