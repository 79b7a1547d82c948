// Still water that mirrors the scene: the reflection texture seen through the screen position, tinted by
// _Color and faded into it at grazing angles; without a reflection it is the colour alone.
#pragma name Scene/Mirror Water
#pragma queue Geometry
#pragma cull Off
#pragma tag RenderType Opaque
#pragma property _ReflectionTex Texture black
#pragma property _Color Color 0.2 0.35 0.45 1
#pragma property _Reflectivity Range 0.8 0 1
precision highp float;
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _ReflectionTex;
uniform vec4 _Color;
uniform float _Reflectivity;
#ifdef VERTEX
out vec4 v_clip;
void main() {
  v_clip = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0);
  gl_Position = v_clip;
}
#endif
#ifdef FRAGMENT
in vec4 v_clip;
out vec4 o_color;
void main() {
  vec2 screen = v_clip.xy / v_clip.w * 0.5 + 0.5;
  vec3 mirrored = texture(_ReflectionTex, screen).rgb;
  o_color = vec4(mix(_Color.rgb, mirrored, _Reflectivity), 1.0);
}
#endif
