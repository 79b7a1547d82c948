/*
 * Turns the bodies of a vertex and a fragment shader into a linked GL program and a table of its
 * active uniforms. Build has Compile wrap each body in the shared text, links the two stages, then
 * asks GL which uniforms are active and hands out texture units to the 2D samplers. Callers look a
 * uniform up with Find and pass its location to a Set overload, which writes to whichever program
 * is current. Build reads the shared count_fragments_ flag and the new object keeps a copy, which
 * stale() later compares with the flag.
 */
#include "engine/gpu/gpu_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/base/error.h"
#include "engine/gpu/gl_api.h"
#include "engine/gpu/gpu_mesh.h"

namespace ormo::engine {
namespace {

// Both stages state the same version and precisions, so that they link and a uniform declared in both
// matches. Counting fragments needs the atomic counters of 3.10.
constexpr std::string_view kVersion = "#version 300 es\n";
constexpr std::string_view kCountingVersion = "#version 310 es\n";
constexpr std::string_view kPrecision = R"(precision highp float;
precision highp int;
precision mediump sampler2D;
)";

// Where a vertex is and which way it faces, as GpuMesh lays the streams out; then how it looks.
constexpr std::string_view kVertexPose = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
)";
constexpr std::string_view kVertexLooks = R"(layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_uv0;
layout(location = 5) in vec2 a_uv1;
)";

// A skinned stage reads the mesh as it was bound and computes a_position, a_normal and a_tangent from the
// bones of the draw before the shader's own main runs, so that every shader draws skinned meshes and the
// skinning is written once. Each bone is the three upper rows of its matrix, which takes the mesh's space to
// the object's; ormo_BoneInfluences says how many of a vertex's weights count, heaviest first.
constexpr std::string_view kSkinnedVertexPose = R"(layout(location = 0) in vec3 ormo_BindPosition;
layout(location = 1) in vec3 ormo_BindNormal;
layout(location = 2) in vec4 ormo_BindTangent;
layout(location = 6) in vec4 ormo_BoneSlots;
layout(location = 7) in vec4 ormo_BoneWeights;
vec3 a_position;
vec3 a_normal;
vec4 a_tangent;
#define main ormo_ShaderMain
)";

// Follows the body, whose main the prelude has renamed, and supplies the real one. Slot 2 reads
// rows 6 to 8; they go in as columns, hence the transpose. Dividing by the total makes up for
// dropped weights: with 2 influences, weights 0.5, 0.3, 0.1, 0.1 keep 0.5 and 0.3, total 0.8, and
// count as 0.625 and 0.375. A vertex with no weight keeps its bind pose, and ormo_Unit leaves a
// zero vector alone, where normalize would divide by zero.
constexpr std::string_view kSkinnedVertexMain = R"(
#undef main
uniform vec4 ormo_Bones[ORMO_SKIN_BONES * 3];
uniform float ormo_BoneInfluences;
mat4 ormo_Bone(float slot) {
  int row = int(slot) * 3;
  return transpose(mat4(ormo_Bones[row], ormo_Bones[row + 1], ormo_Bones[row + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
vec3 ormo_Unit(vec3 v) { return dot(v, v) > 0.0 ? normalize(v) : v; }
void main() {
  vec4 weights = ormo_BoneWeights * vec4(1.0, step(2.0, ormo_BoneInfluences), step(3.0, ormo_BoneInfluences),
                                         step(4.0, ormo_BoneInfluences));
  float total = weights.x + weights.y + weights.z + weights.w;
  mat4 skin = mat4(1.0);
  if (total > 0.0) {
    skin = (ormo_Bone(ormo_BoneSlots.x) * weights.x + ormo_Bone(ormo_BoneSlots.y) * weights.y +
            ormo_Bone(ormo_BoneSlots.z) * weights.z + ormo_Bone(ormo_BoneSlots.w) * weights.w) / total;
  }
  a_position = (skin * vec4(ormo_BindPosition, 1.0)).xyz;
  a_normal = ormo_Unit(mat3(skin) * ormo_BindNormal);
  a_tangent = vec4(ormo_Unit(mat3(skin) * ormo_BindTangent.xyz), ormo_BindTangent.w);
  ormo_ShaderMain();
}
)";

// A counting fragment stage adds one for each fragment it is run for (helper invocations add nothing),
// before the body's main, so that fragments that it discards count too.
constexpr std::string_view kCountingFragmentPrelude =
    R"(layout(binding = ORMO_FRAGMENT_COUNTER, offset = 0) uniform atomic_uint ormo_Fragments;
#define main ormo_ShaderMain
)";
// The leading newline puts #undef on a line of its own even when the body does not end with one.
constexpr std::string_view kCountingFragmentMain = R"(
#undef main
void main() {
  atomicCounterIncrement(ormo_Fragments);
  ormo_ShaderMain();
}
)";

std::string Log(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one byte, so that there is a buffer even when GL reports no log. The reported length
  // includes the terminating zero, which the loop below trims along with trailing newlines.
  std::string text(size_t(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

// Joins the prelude, the defines, the body and any closing main into one source, and returns a
// shader that the caller must delete. The order matters: the version line has to come first, and a
// macro has to stand before the text that uses it.
GLuint Compile(GLenum stage, std::string_view body, std::span<const std::string> defines, int skin_bones,
               bool counting_fragments) {
  const bool vertex = stage == GL_VERTEX_SHADER;
  const bool skinned = vertex && skin_bones > 0;
  const bool counting = !vertex && counting_fragments;
  // Depends on the flag and not on the stage, so the vertex stage moves to 3.10 as well although
  // only the fragment stage counts.
  std::string source(counting_fragments ? kCountingVersion : kVersion);
  source += kPrecision;
  if (vertex) {
    source += skinned ? kSkinnedVertexPose : kVertexPose;
    source += kVertexLooks;
  }
  if (counting) {
    source += "#define ORMO_FRAGMENT_COUNTER " + std::to_string(kFragmentCounterBinding) + "\n";
    source += kCountingFragmentPrelude;
  }
  source += vertex ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
  // Both stages get these defines, but only the vertex stage gets the skinning code. With 40
  // bones, ormo_Bones becomes an array of 120 vec4.
  if (skin_bones > 0)
    source += "#define ORMO_SKINNED 1\n#define ORMO_SKIN_BONES " + std::to_string(skin_bones) + "\n";
  for (const auto& define : defines) source += "#define " + define + " 1\n";
  // Restarts line numbering, so that the lines named in a compile log are those of the body and
  // not shifted by the prelude.
  source += "#line 1\n";
  source += body;
  if (skinned) source += kSkinnedVertexMain;
  if (counting) source += kCountingFragmentMain;
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log goes with the shader, so it is read before the shader is deleted.
    std::string log = Log(shader, false);
    glDeleteShader(shader);
    throw Error("{} stage: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
  }
  return shader;
}

UniformKind KindOf(GLenum type) {
  switch (type) {
    case GL_FLOAT:
      return UniformKind::Float;
    case GL_FLOAT_VEC2:
      return UniformKind::Vector2;
    case GL_FLOAT_VEC3:
      return UniformKind::Vector3;
    case GL_FLOAT_VEC4:
      return UniformKind::Vector4;
    case GL_FLOAT_MAT4:
      return UniformKind::Matrix4;
    // A bool uniform may be set through glUniform1i, so it shares the Int kind.
    case GL_INT:
    case GL_BOOL:
      return UniformKind::Int;
    case GL_SAMPLER_2D:
      return UniformKind::Sampler;
    default:
      return UniformKind::Other;
  }
}

}  // namespace

std::unique_ptr<GpuProgram> GpuProgram::Build(std::string_view vertex, std::string_view fragment,
                                              std::span<const std::string> defines, int skin_bones) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, skin_bones, count_fragments_);
  GLuint fs = 0;
  // The vertex shader is a bare GL name with no owner, so a failing fragment stage has to release
  // it here before the error travels on.
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, skin_bones, count_fragments_);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader that is still attached is only marked for deletion; GL frees it together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = Log(program, true);
    glDeleteProgram(program);
    throw Error("link: {}", log);
  }
  // From here the object owns the program, so an exception while the table is filled still deletes
  // it. The constructor is private, which rules out make_unique.
  auto result = std::unique_ptr<GpuProgram>(new GpuProgram(program));
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  // glUniform1i below writes to the current program, so this one must be in use first. It stays in
  // use after Build returns.
  glUseProgram(program);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, GLuint(i), sizeof name, &length, &size, &type, name);
    std::string text(name, size_t(length));
    // GL reports an array under its first element: "ormo_Bones[0]" is stored as "ormo_Bones", the
    // name callers pass to Find. The location is still asked for with the reported name.
    if (text.ends_with("[0]")) text.resize(text.size() - 3);
    GpuUniform uniform{text, KindOf(type), glGetUniformLocation(program, name), -1};
    if (uniform.kind == UniformKind::Sampler) {
      // Units are given out in the order GL lists the samplers, from 0, and written once, since a
      // uniform keeps its value until it is set again or the program is relinked.
      uniform.unit = unit++;
      glUniform1i(uniform.location, uniform.unit);
    }
    result->uniforms_.push_back(std::move(uniform));
  }
  return result;
}

GpuProgram::GpuProgram(uint32_t name) : name_(name) {}
GpuProgram::~GpuProgram() { glDeleteProgram(name_); }

// Scans the table in order. The pointer leads into uniforms_ and must not outlive the program.
// Null means that GL did not list the name as active, which also happens to a uniform that is
// declared but has no effect.
const GpuUniform* GpuProgram::Find(std::string_view name) const {
  for (const auto& uniform : uniforms_)
    if (uniform.name == name) return &uniform;
  return nullptr;
}

void GpuProgram::Set(int location, float value) {
  if (location >= 0) glUniform1f(location, value);
}

// Picks the GL call by kind, because GL rejects a call whose type does not match the declaration.
// Components beyond the kind's own are dropped, and Int cuts off the fraction, so 2.9 becomes 2.
void GpuProgram::Set(int location, const Vector4& value, UniformKind kind) {
  if (location < 0) return;
  switch (kind) {
    case UniformKind::Float:
      glUniform1f(location, value.x);
      break;
    case UniformKind::Vector2:
      glUniform2f(location, value.x, value.y);
      break;
    case UniformKind::Vector3:
      glUniform3f(location, value.x, value.y, value.z);
      break;
    case UniformKind::Int:
      glUniform1i(location, int(value.x));
      break;
    default:
      glUniform4f(location, value.x, value.y, value.z, value.w);
      break;
  }
}

void GpuProgram::Set(int location, const Matrix4x4& value) {
  // No transpose: GLM stores matrices by column, as GL expects them.
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void GpuProgram::Set(int location, std::span<const Vector4> values) {
  // The count is in vec4s, not floats: two bones of three rows make 6. The empty test comes first
  // because front() needs an element.
  if (location >= 0 && !values.empty())
    glUniform4fv(location, GLsizei(values.size()), glm::value_ptr(values.front()));
}

}  // namespace ormo::engine
