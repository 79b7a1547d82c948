#pragma name Hidden/Post FX/Water Wave
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
// Rings running out from the centre of the screen: each pixel is displaced along the line from the centre
// by a wave of that many rings, moving at that speed, as strong as the strength (hundredths of the screen).
precision highp float;
uniform sampler2D _MainTex;
uniform float _WaterWave_Distance;
uniform float _WaterWave_Speed;
uniform float _WaterWave_Strength;
uniform float _PostTime;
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
  vec2 away = v_uv - vec2(0.5);
  float radius = length(away);
  vec2 direction = radius > 1e-5 ? away / radius : vec2(0.0);
  float wave = sin(radius * _WaterWave_Distance - _PostTime * _WaterWave_Speed);
  o_color = texture(_MainTex, v_uv + direction * wave * _WaterWave_Strength * 0.01);
}
#endif
