#pragma name Hidden/Post FX/Horizontal Blur
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
// Smears the picture sideways only: samples along the row, spread by the sample distance.
precision highp float;
uniform sampler2D _MainTex;
uniform float _RadialBlur_SampleDist;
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
  vec4 sum = vec4(0.0);
  for (int i = -5; i <= 5; ++i) sum += texture(_MainTex, v_uv + vec2(float(i) * 0.02 * _RadialBlur_SampleDist, 0.0));
  o_color = sum / 11.0;
}
#endif
