// Chat text with emoji: glyphs come from the font's texture by the first texture coordinates, emoji from
// the emoji sheet by the second, which glyphs leave at zero.
#pragma name UI/Emoji Text
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
#pragma tag RenderType Transparent
#pragma keywords UI_CLIP_RECT
#pragma property _MainTex Texture white
#pragma property _EmojiTex Texture white
#pragma property _Color Color 1 1 1 1
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _MainTex;
uniform sampler2D _EmojiTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;
#ifdef VERTEX
out vec2 v_uv;
out vec2 v_emoji;
out vec4 v_color;
out vec2 v_canvas;
void main() {
  v_uv = a_uv0;
  v_emoji = a_uv1;
  v_color = a_color * _Color;
  v_canvas = a_position.xy;
  gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec2 v_emoji;
in vec4 v_color;
in vec2 v_canvas;
out vec4 o_color;
void main() {
  vec4 color;
  if (v_emoji.x > 0.0 || v_emoji.y > 0.0)
    color = texture(_EmojiTex, v_emoji) * vec4(1.0, 1.0, 1.0, v_color.a);
  else
    color = vec4(v_color.rgb, v_color.a * texture(_MainTex, v_uv).a);
#ifdef UI_CLIP_RECT
  vec2 inside = step(_ClipRect.xy, v_canvas) * step(v_canvas, _ClipRect.zw);
  color.a *= inside.x * inside.y;
#endif
  if (color.a <= 0.001) discard;
  o_color = color;
}
#endif
