#pragma name QVS_UI/UIForBK
#pragma queue Transparent
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
#pragma tag RenderType Opaque
// The scene's reduced-resolution picture behind the UI: shown opaque, whatever alpha the scene left.
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _MainTex;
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
void main() { o_color = vec4(texture(_MainTex, v_uv).rgb * v_color.rgb, 1.0); }
#endif
