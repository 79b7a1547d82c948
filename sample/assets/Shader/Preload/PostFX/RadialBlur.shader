#pragma name Hidden/Post FX/Radial Blur
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
// Streaks the picture away from its centre: each pixel averages samples along the line to the centre,
// spread by the sample distance.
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
const float kSamples[10] = float[](-0.08, -0.05, -0.03, -0.02, -0.01, 0.01, 0.02, 0.03, 0.05, 0.08);
void main() {
  vec2 towards = vec2(0.5) - v_uv;
  vec4 sum = texture(_MainTex, v_uv);
  for (int i = 0; i < 10; ++i) sum += texture(_MainTex, v_uv + towards * kSamples[i] * _RadialBlur_SampleDist * 10.0);
  o_color = sum / 11.0;
}
#endif
