#include "engine/gpu/gpu_program.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/base/error.h"
#include "engine/gpu/gl_api.h"
#include "engine/gpu/gpu_mesh.h"

namespace ormo::engine {
namespace {

// Both stages state the same precisions, so that a uniform declared in both links.
constexpr std::string_view kVertexPrelude = R"(#version 300 es
precision highp float;
precision highp int;
precision mediump sampler2D;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_uv0;
layout(location = 5) in vec2 a_uv1;
)";

constexpr std::string_view kFragmentPrelude = R"(#version 300 es
precision highp float;
precision highp int;
precision mediump sampler2D;
)";

std::string Log(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(size_t(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

GLuint Compile(GLenum stage, std::string_view prelude, std::string_view body,
               std::span<const std::string> defines) {
  std::string source(prelude);
  source += stage == GL_VERTEX_SHADER ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
  for (const auto& define : defines) source += "#define " + define + " 1\n";
  source += "#line 1\n";
  source += body;
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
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
                                              std::span<const std::string> defines) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexPrelude, vertex, defines);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, kFragmentPrelude, fragment, defines);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = Log(program, true);
    glDeleteProgram(program);
    throw Error("link: {}", log);
  }
  auto result = std::unique_ptr<GpuProgram>(new GpuProgram(program));
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glUseProgram(program);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, GLuint(i), sizeof name, &length, &size, &type, name);
    std::string text(name, size_t(length));
    if (text.ends_with("[0]")) text.resize(text.size() - 3);
    GpuUniform uniform{text, KindOf(type), glGetUniformLocation(program, name), -1};
    if (uniform.kind == UniformKind::Sampler) {
      uniform.unit = unit++;
      glUniform1i(uniform.location, uniform.unit);
    }
    result->uniforms_.push_back(std::move(uniform));
  }
  return result;
}

GpuProgram::GpuProgram(uint32_t name) : name_(name) {}
GpuProgram::~GpuProgram() { glDeleteProgram(name_); }

const GpuUniform* GpuProgram::Find(std::string_view name) const {
  for (const auto& uniform : uniforms_)
    if (uniform.name == name) return &uniform;
  return nullptr;
}

void GpuProgram::Set(int location, float value) {
  if (location >= 0) glUniform1f(location, value);
}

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
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace ormo::engine
