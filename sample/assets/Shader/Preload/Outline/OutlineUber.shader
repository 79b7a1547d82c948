#pragma name Hidden/QVS_Other/OutlineUber
#pragma zwrite off
#pragma ztest Always
#pragma cull Off
// Lays a glowing rim over the picture where the silhouettes in _OutlineTex end: the silhouette grown by
// _OutlineWidth (in texels of the silhouette, times three), less the silhouette itself, at _OutlinePower.
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _OutlineTex;
uniform float _OutlineWidth;
uniform float _OutlinePower;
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
  vec2 texel = 3.0 * max(_OutlineWidth, 0.0) / vec2(textureSize(_OutlineTex, 0));
  float inside = texture(_OutlineTex, v_uv).r;
  float grown = inside;
  for (int i = 0; i < 8; ++i) {
    float angle = float(i) * 0.7853982;
    grown = max(grown, texture(_OutlineTex, v_uv + texel * vec2(cos(angle), sin(angle))).r);
  }
  float rim = clamp((grown - inside) * _OutlinePower, 0.0, 1.0);
  vec4 scene = texture(_MainTex, v_uv);
  o_color = vec4(mix(scene.rgb, vec3(1.0, 0.75, 0.1), rim), scene.a);
}
#endif
