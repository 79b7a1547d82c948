// Falling rain: each particle quad is a thin bright streak, brightest in its middle, added to what lies
// behind.
#pragma name Scene/Rain
#pragma queue Transparent
#pragma blend additive
#pragma zwrite off
#pragma cull Off
#pragma tag RenderType Transparent
#pragma property _Color Color 0.7 0.75 0.85 1
precision highp float;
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
  float across = clamp(1.0 - abs(v_uv.x * 2.0 - 1.0) * 6.0, 0.0, 1.0);
  float along = clamp(1.0 - abs(v_uv.y * 2.0 - 1.0), 0.0, 1.0);
  o_color = v_color * across * along;
}
#endif
