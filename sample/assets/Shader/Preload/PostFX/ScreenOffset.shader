#pragma name Hidden/Post FX/Screen Offset
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
// Cuts the picture along the line from (0, _YLeft) to (1, _YRight) and slides the two halves apart along
// it, with a black band in the cut; _OffsetPercent runs the cut from closed (0) to fully open (1).
precision highp float;
uniform sampler2D _MainTex;
uniform float _YLeft;
uniform float _YRight;
uniform float _MidBlack;        // half-width of the band, in screen heights
uniform float _OffsetStrength;  // the slide of each half, in screen widths
uniform float _OffsetPercent;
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
void main() {
  float lineY = mix(_YLeft, _YRight, v_uv.x);
  float side = v_uv.y - lineY;
  if (abs(side) < _MidBlack * _OffsetPercent) {
    o_color = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  vec2 along = normalize(vec2(1.0, _YRight - _YLeft));
  vec2 slide = along * _OffsetStrength * _OffsetPercent * (side > 0.0 ? -1.0 : 1.0);
  o_color = texture(_MainTex, v_uv + slide);
}
#endif
