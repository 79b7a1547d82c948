#pragma name Hidden/Post FX/Uber Shader
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
#pragma keywords RADIAL_BLUR WATER_WAVE BLOOM GAMMA_SPACE
// Lays the effect buffers over the picture: the water wave's distorted copy, the radial blur towards the
// edges, then the bloom added on top.
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _RadialBlur_Tex;
uniform float _RadialBlur_Strength;
uniform sampler2D _WaterWave_Tex;
uniform sampler2D _BloomTex;
uniform vec4 _Bloom_Settings;  // x sample scale, y intensity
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
  vec4 color = texture(_MainTex, v_uv);
#ifdef WATER_WAVE
  color = texture(_WaterWave_Tex, v_uv);
#endif
#ifdef RADIAL_BLUR
  // Sharp at the centre, blurred towards the edges.
  float away = clamp(length(v_uv - vec2(0.5)) * 2.0 * _RadialBlur_Strength, 0.0, 1.0);
  color = mix(color, texture(_RadialBlur_Tex, v_uv), away);
#endif
#ifdef BLOOM
  color.rgb += texture(_BloomTex, v_uv).rgb * _Bloom_Settings.y;
#endif
  o_color = vec4(color.rgb, 1.0);
}
#endif
