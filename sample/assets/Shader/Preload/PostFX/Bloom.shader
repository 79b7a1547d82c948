#pragma name Hidden/Post FX/Bloom
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
#pragma keywords PREFILTER DOWNSAMPLE UPSAMPLE
// The bloom chain: the bright parts picked out with a soft knee, halved step by step, then added back up
// with a tent filter whose reach is the sample scale.
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _BaseTex;
uniform vec4 _Bloom_Threshold;  // threshold, threshold - knee, 2 knee, 0.25 / knee
uniform float _Bloom_Settings;  // sample scale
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

vec3 Box4(vec2 texel) {
  vec4 d = texel.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
  return (texture(_MainTex, v_uv + d.xy).rgb + texture(_MainTex, v_uv + d.zy).rgb +
          texture(_MainTex, v_uv + d.xw).rgb + texture(_MainTex, v_uv + d.zw).rgb) * 0.25;
}

vec3 Tent(vec2 texel, float scale) {
  vec4 d = texel.xyxy * vec4(1.0, 1.0, -1.0, 0.0) * scale;
  vec3 s = texture(_MainTex, v_uv - d.xy).rgb;
  s += texture(_MainTex, v_uv - d.wy).rgb * 2.0;
  s += texture(_MainTex, v_uv - d.zy).rgb;
  s += texture(_MainTex, v_uv + d.zw).rgb * 2.0;
  s += texture(_MainTex, v_uv).rgb * 4.0;
  s += texture(_MainTex, v_uv + d.xw).rgb * 2.0;
  s += texture(_MainTex, v_uv + d.zy).rgb;
  s += texture(_MainTex, v_uv + d.wy).rgb * 2.0;
  s += texture(_MainTex, v_uv + d.xy).rgb;
  return s / 16.0;
}

void main() {
  vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
  vec3 color = vec3(0.0);
#if defined(PREFILTER)
  color = Box4(texel);
  float brightness = max(color.r, max(color.g, color.b));
  float soft = clamp(brightness - _Bloom_Threshold.y, 0.0, _Bloom_Threshold.z);
  soft = soft * soft * _Bloom_Threshold.w;
  float contribution = max(soft, brightness - _Bloom_Threshold.x) / max(brightness, 1e-5);
  color *= contribution;
#elif defined(DOWNSAMPLE)
  color = Box4(texel);
#elif defined(UPSAMPLE)
  color = texture(_BaseTex, v_uv).rgb + Tent(texel, _Bloom_Settings);
#else
  color = texture(_MainTex, v_uv).rgb;
#endif
  o_color = vec4(color, 1.0);
}
#endif
