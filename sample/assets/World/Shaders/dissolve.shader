// The dying look: the body burns away in blotches as _DissolveAmount rises from 0 to 1, with a glowing rim
// _DissolveColorAmount wide. It stays opaque where it stands, so the fade the entity writes to _Alpha is
// not used.
#pragma name Sample/Dissolve
#pragma queue Geometry
#pragma cull Off
#pragma tag RenderType Opaque
#pragma property _MainTex Texture white
#pragma property _Color Color 1 1 1 1
#pragma property _DissolveAmount Range 0 0 1
#pragma property _DissolveColor Color 1 0.5 0 1
#pragma property _DissolveColorAmount Float 0.1
#pragma property _DissolveColorStrength Float 2
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _DissolveAmount;
uniform vec4 _DissolveColor;
uniform float _DissolveColorAmount;
uniform float _DissolveColorStrength;
uniform vec4 ormo_LightDirection;
uniform vec4 ormo_LightColor;
uniform vec4 ormo_AmbientLight;
#ifdef VERTEX
out vec2 v_uv;
out vec3 v_normal;
out vec3 v_local;
out vec4 v_color;
void main() {
  v_uv = a_uv0;
  v_normal = mat3(ormo_ObjectToWorld) * a_normal;
  v_local = a_position;
  v_color = a_color * _Color;
  gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec3 v_normal;
in vec3 v_local;
in vec4 v_color;
out vec4 o_color;
float blotches(vec3 p) {
  vec3 cell = floor(p * 6.0);
  return fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
void main() {
  float noise = blotches(v_local);
  if (noise < _DissolveAmount) discard;
  vec3 n = normalize(v_normal);
  float lambert = abs(dot(n, normalize(ormo_LightDirection.xyz + vec3(0.0, 0.0, 1e-6))));
  vec4 albedo = texture(_MainTex, v_uv) * v_color;
  vec3 lit = albedo.rgb * (ormo_AmbientLight.rgb + ormo_LightColor.rgb * lambert);
  float rim = step(noise, _DissolveAmount + _DissolveColorAmount) * step(0.001, _DissolveAmount);
  o_color = vec4(mix(lit, _DissolveColor.rgb * _DissolveColorStrength, rim), 1.0);
}
#endif
