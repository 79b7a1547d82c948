// Sparks and bursts: each particle quad glows as a soft disc of its colour, added to what lies behind.
#pragma name Sample/Spark
#pragma queue Transparent
#pragma blend additive
#pragma zwrite off
#pragma cull Off
#pragma tag RenderType Transparent
#pragma property _Color Color 1 1 1 1
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform vec4 _Color;
#ifdef VERTEX
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv0;
  v_color = a_color * _Color;
  gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float fall = clamp(1.0 - length(v_uv * 2.0 - 1.0), 0.0, 1.0);
  o_color = v_color * (fall * fall);
}
#endif
