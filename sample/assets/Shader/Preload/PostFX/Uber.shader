#pragma name Hidden/Post FX/Uber Shader
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
#pragma keywords RADIAL_BLUR WATER_WAVE BLOOM COLOR_GRADING GAMMA_SPACE
// Lays the effect buffers over the picture: the water wave's distorted copy, the radial blur towards the
// edges, then the bloom added on top; then grades the whole through the colour grading's lookup table.
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _RadialBlur_Tex;
uniform float _RadialBlur_Strength;
uniform sampler2D _WaterWave_Tex;
uniform sampler2D _BloomTex;
uniform vec4 _Bloom_Settings;  // x sample scale, y intensity
uniform sampler2D _Lut2D;
uniform vec4 _Lut2D_Params;  // 1 / width, 1 / height, steps - 1, 1 for a picture in high dynamic range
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
// The table holds its blue steps as slices side by side; red and green blend within a slice, blue between
// two neighbouring ones.
vec3 Graded(vec3 color) {
  if (_Lut2D_Params.w > 0.5) color = color / (1.0 + max(color, vec3(0.0)));
  vec3 steps = clamp(color, 0.0, 1.0) * _Lut2D_Params.z;
  float slice = floor(steps.b);
  vec2 uv = vec2((steps.r + 0.5) * _Lut2D_Params.x + slice * _Lut2D_Params.y, (steps.g + 0.5) * _Lut2D_Params.y);
  vec3 low = texture(_Lut2D, uv).rgb;
  vec3 high = texture(_Lut2D, uv + vec2(_Lut2D_Params.y, 0.0)).rgb;
  return mix(low, high, steps.b - slice);
}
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
#ifdef COLOR_GRADING
  color.rgb = Graded(color.rgb);
#endif
  o_color = vec4(color.rgb, 1.0);
}
#endif
