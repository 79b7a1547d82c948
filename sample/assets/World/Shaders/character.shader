// The characters' look: vertex colour times _Color, lit by the sun and ambient light, in the shadow colour
// where the sun's shadows fall. Entities change the materials of renderers drawn with this family of
// shaders for their hurt, dissolve and other looks.
#pragma name Velk/Character/Character
#pragma queue Geometry
#pragma cull Off
#pragma tag RenderType Opaque
#pragma property _MainTex Texture white
#pragma property _Color Color 1 1 1 1
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 ormo_LightDirection;
uniform vec4 ormo_LightColor;
uniform vec4 ormo_AmbientLight;
uniform vec4 _VK_ShadowColor;
#ifdef VERTEX
out vec2 v_uv;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
void main() {
  v_uv = a_uv0;
  v_normal = mat3(ormo_ObjectToWorld) * a_normal;
  v_color = a_color * _Color;
  vec4 world = ormo_ObjectToWorld * vec4(a_position, 1.0);
  v_world = world.xyz;
  gl_Position = ormo_MatrixVP * world;
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  float lambert = abs(dot(n, normalize(ormo_LightDirection.xyz + vec3(0.0, 0.0, 1e-6))));
  vec4 albedo = texture(_MainTex, v_uv) * v_color;
  vec3 shade = mix(_VK_ShadowColor.rgb, vec3(1.0), ormo_SunShadow(v_world, n));
  o_color = vec4(albedo.rgb * (ormo_AmbientLight.rgb + ormo_LightColor.rgb * lambert) * shade, 1.0);
}
#endif
