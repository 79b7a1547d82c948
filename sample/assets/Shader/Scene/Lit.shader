// The scene's lit surface under the render settings' shared state: sun and ambient light, the sun's shadows
// in the shadow colour, distance and height fog, wetness while it rains, thunder flashes, the scene's one
// point light and the darkness of scene effects. A lightmapped surface takes its baked light and shadow mask
// in place of the ambient light. Every state left unset by the scene reads as none.
#pragma name Scene/Lit
#pragma queue Geometry
#pragma cull Off
#pragma tag RenderType Opaque
#pragma keywords VELK_WET LIGHTMAP_ON
#pragma property _MainTex Texture white
#pragma property _Color Color 1 1 1 1
precision highp float;
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 ormo_LightDirection;
uniform vec4 ormo_LightColor;
uniform vec4 ormo_AmbientLight;
uniform vec4 _WorldSpaceCameraPos;
uniform vec4 _VK_ShadowColor;
uniform vec4 _VK_FogColor;
uniform float _VK_FogDensity;
uniform vec4 _VK_FogRangeVector;   // start distance, 1 / increase range
uniform vec4 _VK_FogHeightVector;  // start height, 1 / decrease range
uniform float _VK_WetFactor;
uniform vec4 _VK_WetColor;
uniform vec4 _VK_WetSpecularColor;
uniform float _VK_WetSpecularStrength;
uniform vec4 _VK_ThunderColor;
uniform vec4 _VK_ThunderDirection;
uniform float _VK_ThunderStrength;
uniform vec4 _VK_PointLightColor;
uniform vec4 _VK_PointLightPosition;
uniform float _VK_PointLightRange;
uniform float _VK_PointLightStrength;
uniform float _VK_DarkStrength;
#ifdef VERTEX
out vec2 v_uv;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
void main() {
  v_uv = a_uv0;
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

float Facing(vec3 n, vec3 direction) { return abs(dot(n, normalize(direction + vec3(0.0, 0.0, 1e-6)))); }

void main() {
  vec3 n = normalize(v_normal);
  vec3 albedo = (texture(_MainTex, v_uv) * v_color).rgb;
  float sun = ormo_SunShadow(v_world, n);
#ifdef LIGHTMAP_ON
  sun = min(sun, ormo_BakedShadow(v_uv));
  vec3 light = ormo_BakedLight(v_uv);
#else
  vec3 light = ormo_AmbientLight.rgb;
#endif
  light += ormo_LightColor.rgb * Facing(n, ormo_LightDirection.xyz);
#ifdef VELK_WET
  // Wet ground is darker and glints where it faces the sky.
  albedo = mix(albedo, albedo * _VK_WetColor.rgb, _VK_WetFactor);
  vec3 view = normalize(_WorldSpaceCameraPos.xyz - v_world);
  vec3 halfway = normalize(view - normalize(ormo_LightDirection.xyz + vec3(0.0, 0.0, 1e-6)));
  float glint = pow(max(dot(n, halfway), 0.0), 32.0) * _VK_WetSpecularStrength * _VK_WetFactor;
  light += _VK_WetSpecularColor.rgb * glint * max(n.y, 0.0);
#endif
  light += _VK_ThunderColor.rgb * _VK_ThunderStrength * Facing(n, _VK_ThunderDirection.xyz);
  vec3 toPoint = _VK_PointLightPosition.xyz - v_world;
  float reach = clamp(1.0 - length(toPoint) / max(_VK_PointLightRange, 1e-3), 0.0, 1.0);
  light += _VK_PointLightColor.rgb * _VK_PointLightStrength * reach * reach;
  vec3 shade = mix(_VK_ShadowColor.rgb, vec3(1.0), sun);
  vec3 color = albedo * light * shade * (1.0 - clamp(_VK_DarkStrength, 0.0, 1.0));
  float distanceFog = clamp((length(_WorldSpaceCameraPos.xyz - v_world) - _VK_FogRangeVector.x) *
                                _VK_FogRangeVector.y, 0.0, 1.0);
  float heightFog = clamp((_VK_FogHeightVector.x - v_world.y) * _VK_FogHeightVector.y, 0.0, 1.0);
  float fog = clamp(max(distanceFog, heightFog) * _VK_FogDensity, 0.0, 1.0);
  o_color = vec4(mix(color, _VK_FogColor.rgb, fog), 1.0);
}
#endif
