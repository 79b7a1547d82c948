#pragma name Hidden/QVS_Other/ForOutline
#pragma tag RenderType Opaque
#pragma cull Off
// Stands in for every opaque material while the outline camera draws: the silhouette, in white.
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
#ifdef VERTEX
void main() { gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() { o_color = vec4(1.0); }
#endif
