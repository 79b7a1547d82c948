/*
 * Turns the engine's draw state into GL calls and remembers what was last set, so that an
 * unchanged program or render state costs no call. A frame picks a target, then a program,
 * textures and state, and each draw uses whatever those calls left current. Clears and window
 * blits change GL behind the cached state, so they end by applying all of it again by force.
 * Copies and blits also rebind the target that SetTarget remembered.
 */
#include "engine/gpu/gpu_device.h"

#include <algorithm>
#include <cstring>

#include "engine/base/error.h"
#include "engine/gpu/gl_api.h"

namespace ormo::engine {
namespace {

GLenum ToGl(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor:
      return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
  }
  return GL_ONE;
}

GLenum ToGl(CompareFunction function) {
  switch (function) {
    case CompareFunction::Never:
      return GL_NEVER;
    case CompareFunction::Less:
      return GL_LESS;
    case CompareFunction::Equal:
      return GL_EQUAL;
    case CompareFunction::LessEqual:
      return GL_LEQUAL;
    case CompareFunction::Greater:
      return GL_GREATER;
    case CompareFunction::NotEqual:
      return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
      return GL_GEQUAL;
    case CompareFunction::Always:
      return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

GLenum ToGl(StencilOp op) {
  switch (op) {
    case StencilOp::Keep:
      return GL_KEEP;
    case StencilOp::Zero:
      return GL_ZERO;
    case StencilOp::Replace:
      return GL_REPLACE;
    case StencilOp::IncrementSaturate:
      return GL_INCR;
    case StencilOp::DecrementSaturate:
      return GL_DECR;
    case StencilOp::Invert:
      return GL_INVERT;
  }
  return GL_KEEP;
}

GLenum ToGl(Topology topology) {
  switch (topology) {
    case Topology::Lines:
      return GL_LINES;
    case Topology::LineStrip:
      return GL_LINE_STRIP;
    case Topology::Points:
      return GL_POINTS;
    case Topology::Triangles:
      break;
  }
  return GL_TRIANGLES;
}

// A skinned vertex stage leaves this many uniform vectors to the shader's own values; the rest holds bones,
// as many as a vertex's bone slots can name.
constexpr int kVectorsForShader = 64;

// ES 3.1 lets a fragment stage count into an atomic counter; 3.0 and stages without counters cannot.
bool CanCountFragments() {
  GLint major = 0, minor = 0, counters = 0, buffers = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // 3.0 gives 30 and stops here, 3.1 gives 31 and goes on; a 3.0 context does not know the limits
  // asked below, so this test comes first.
  if (major * 10 + minor < 31) return false;
  glGetIntegerv(GL_MAX_FRAGMENT_ATOMIC_COUNTERS, &counters);
  glGetIntegerv(GL_MAX_FRAGMENT_ATOMIC_COUNTER_BUFFERS, &buffers);
  return counters > 0 && buffers > 0;
}

std::string Text(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  // glGetString answers null on failure, and a std::string must not be built from null.
  return text ? text : "";
}

}  // namespace

GpuDevice::GpuDevice() {
  // The GL pointers are null until this has run, so it comes before every other GL call.
  LoadGl();
  facts_.vendor = Text(GL_VENDOR);
  facts_.renderer = Text(GL_RENDERER);
  facts_.version = Text(GL_VERSION);
  facts_.shading_language = Text(GL_SHADING_LANGUAGE_VERSION);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &facts_.max_texture_size);
  GLint vertex_vectors = 0;
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vertex_vectors);
  // What is left after the shader's share is divided by the rows a bone takes: a limit of 256
  // vectors leaves 192 for bones, and 64 or less gives 0. The upper clamp keeps every slot within
  // the byte that names it.
  facts_.skin_bones =
      std::clamp((vertex_vectors - kVectorsForShader) / int(kRowsPerBone), 0, int(kMostSkinBones));
  glGenFramebuffers(1, &read_framebuffer_);
  glGenFramebuffers(1, &draw_framebuffer_);
  // Forced, because the cache holds defaults that the context has not been given yet.
  ApplyState(state_, true);
}

GpuDevice::~GpuDevice() {
  // The flag is static and outlives the device, so it must not stay set once the counter's buffer
  // is gone.
  GpuProgram::count_fragments_ = false;
  if (fragment_counter_) glDeleteBuffers(1, &fragment_counter_);
  glDeleteFramebuffers(1, &read_framebuffer_);
  glDeleteFramebuffers(1, &draw_framebuffer_);
}

// The buffer is made at the first switch on and kept when counting goes off, so a later switch on
// skips the support test. A device that cannot count returns before either flag changes. The two
// flags must change together: counting_ guards the reads here, the static one tells GpuProgram.
bool GpuDevice::CountFragments(bool on) {
  if (on && !fragment_counter_) {
    if (!CanCountFragments()) return false;
    glGenBuffers(1, &fragment_counter_);
    const uint32_t zero = 0;
    glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, kFragmentCounterBinding, fragment_counter_);
    glBufferData(GL_ATOMIC_COUNTER_BUFFER, sizeof zero, &zero, GL_DYNAMIC_READ);
  }
  counting_ = on;
  GpuProgram::count_fragments_ = on;
  return on;
}

void GpuDevice::ResetCounters() {
  counters_ = {};
  if (!counting_) return;
  const uint32_t zero = 0;
  glBindBuffer(GL_ATOMIC_COUNTER_BUFFER, fragment_counter_);
  glBufferSubData(GL_ATOMIC_COUNTER_BUFFER, 0, sizeof zero, &zero);
}

// Answers -1 also when the mapping fails. The 32-bit count widens to 64 bits, so no real count,
// even 4294967295, can be mistaken for -1.
int64_t GpuDevice::ReadFragments() {
  if (!counting_) return -1;
  glBindBuffer(GL_ATOMIC_COUNTER_BUFFER, fragment_counter_);
  const void* mapped = glMapBufferRange(GL_ATOMIC_COUNTER_BUFFER, 0, sizeof(uint32_t), GL_MAP_READ_BIT);
  if (!mapped) return -1;
  uint32_t count = 0;
  std::memcpy(&count, mapped, sizeof count);
  glUnmapBuffer(GL_ATOMIC_COUNTER_BUFFER);
  return count;
}

// The window sizes matter only when the target is null. GL keeps its viewport across a change of
// framebuffer, so it is reset here to the whole target; a smaller one must be set after this call.
void GpuDevice::SetTarget(GpuRenderTarget* target, int window_width, int window_height) {
  target_ = target;
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : 0);
  if (target)
    SetViewport({0, 0, target->width(), target->height()});
  else
    SetViewport({0, 0, window_width, window_height});
}

void GpuDevice::SetViewport(const PixelRect& viewport) {
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void GpuDevice::Clear(bool color, bool depth, const Color& clear_color, float depth_value, int stencil) {
  GLbitfield mask = 0;
  // Clearing obeys the masks and the scissor: open them for the clear, then restore the cached state.
  glDisable(GL_SCISSOR_TEST);
  if (color) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear_color.r, clear_color.g, clear_color.b, clear_color.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearDepthf(depth_value);
    glClearStencil(stencil);
    mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  if (mask) glClear(mask);
  ApplyState(state_, true);
}

void GpuDevice::UseProgram(const GpuProgram& program) {
  if (program_ == program.name()) return;
  program_ = program.name();
  glUseProgram(program_);
  ++counters_.program_changes;
  ++counters_.state_changes;
}

// Null binds name 0, which is no texture. Units past the 16 tracked are bound too but never
// counted.
void GpuDevice::BindTexture(int unit, const GpuTexture* texture) {
  const uint32_t name = texture ? texture->name() : 0;
  glActiveTexture(GL_TEXTURE0 + GLenum(unit));
  glBindTexture(GL_TEXTURE_2D, name);
  // Uploads bind their textures too, so the binding is made every time; only the count looks back.
  if (unit >= 0 && size_t(unit) < textures_.size()) {
    if (textures_[size_t(unit)] != name) ++counters_.state_changes;
    textures_[size_t(unit)] = name;
  }
}

void GpuDevice::SetState(const RenderState& state) {
  if (state == state_) return;
  ++counters_.state_changes;
  ApplyState(state, false);
}

void GpuDevice::ApplyState(const RenderState& state, bool force) {
  // A reference to the cache, not a copy, so state_ may be overwritten only after the last
  // comparison.
  const RenderState& old = state_;
  if (force || state.blend != old.blend) {
    if (state.blend.enabled) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(ToGl(state.blend.src), ToGl(state.blend.dst), ToGl(state.blend.src_alpha),
                          ToGl(state.blend.dst_alpha));
    } else {
      glDisable(GL_BLEND);
    }
  }
  if (force || state.depth_write != old.depth_write) glDepthMask(state.depth_write ? GL_TRUE : GL_FALSE);
  // depth_write is compared too, since it decides whether Always can turn the test off: going from
  // no writes to writes under Always must enable it.
  if (force || state.depth_test != old.depth_test || state.depth_write != old.depth_write) {
    // Writes happen only with the test on, so Always with writes keeps it on.
    if (state.depth_test == CompareFunction::Always && !state.depth_write) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(ToGl(state.depth_test));
    }
  }
  if (force || state.cull != old.cull) {
    if (state.cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // Our space is left-handed, so the front faces of a mesh wind clockwise on screen.
      glFrontFace(GL_CW);
      glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
  }
  // Bits 0 to 3 are red, green, blue and alpha: a mask of 7 writes colour and leaves alpha alone.
  if (force || state.color_mask != old.color_mask)
    glColorMask(state.color_mask & 1, (state.color_mask >> 1) & 1, (state.color_mask >> 2) & 1,
                (state.color_mask >> 3) & 1);
  if (force || state.stencil != old.stencil) {
    const StencilState& s = state.stencil;
    if (s.enabled) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(ToGl(s.compare), s.reference, s.read_mask);
      glStencilOp(ToGl(s.fail), ToGl(s.depth_fail), ToGl(s.pass));
      glStencilMask(s.write_mask);
    } else {
      glDisable(GL_STENCIL_TEST);
      glStencilMask(0xff);
    }
  }
  if (force || state.scissor != old.scissor || state.scissor_rect != old.scissor_rect) {
    if (state.scissor) {
      glEnable(GL_SCISSOR_TEST);
      const PixelRect& r = state.scissor_rect;
      // GL refuses a negative size and would keep the old rectangle; zero instead cuts everything
      // away.
      glScissor(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  state_ = state;
}

// The range is cut to the mesh: with 36 indices, first 30 and a count of -1 or 12 both draw 6
// indices, 2 triangles, while first 40 becomes 36 and draws nothing. Draws left empty are not
// counted.
void GpuDevice::Draw(const GpuMesh& mesh, Topology topology, int first, int count) {
  glBindVertexArray(mesh.vertex_array());
  if (mesh.index_count() > 0) {
    first = std::clamp(first, 0, mesh.index_count());
    if (count < 0 || first + count > mesh.index_count()) count = mesh.index_count() - first;
    // With an index buffer bound, the pointer argument is an offset in bytes: index 30 starts at
    // byte 120.
    if (count > 0)
      glDrawElements(ToGl(topology), count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(size_t(first) * sizeof(uint32_t)));
  } else {
    first = std::clamp(first, 0, mesh.vertex_count());
    if (count < 0 || first + count > mesh.vertex_count()) count = mesh.vertex_count() - first;
    if (count > 0) glDrawArrays(ToGl(topology), first, count);
  }
  glBindVertexArray(0);
  if (count > 0) {
    ++counters_.draw_calls;
    if (topology == Topology::Triangles) counters_.triangles += count / 3;
  }
}

std::vector<ByteColor> GpuDevice::ReadPixels(const PixelRect& region) {
  // A negative side counts as 0, so an empty region returns before GL is asked.
  std::vector<ByteColor> pixels(size_t(std::max(region.width, 0)) * std::max(region.height, 0));
  if (pixels.empty()) return pixels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(region.x, region.y, region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

void GpuDevice::CopyTexture(GpuTexture& source, GpuTexture& destination, int x, int y) {
  CopyRegion(source, {0, 0, source.width(), source.height()}, destination, x, y);
}

// GL copies out of a framebuffer, not a texture, so the source is first attached to
// read_framebuffer_. A format mismatch throws even for an empty region, which otherwise does
// nothing.
void GpuDevice::CopyRegion(GpuTexture& source, const PixelRect& from, GpuTexture& destination, int x, int y) {
  if (source.format() != destination.format())
    throw Error("cannot copy between pixel formats {} and {}", int(source.format()),
                int(destination.format()));
  if (from.width <= 0 || from.height <= 0) return;
  // The copy must fit whole: at x 200, a width of 56 reaches the edge of a 256-wide texture and 60
  // throws.
  if (x < 0 || y < 0 || x + from.width > destination.width() || y + from.height > destination.height())
    throw Error("a {} x {} copy to {},{} leaves the {} x {} texture", from.width, from.height, x, y,
                destination.width(), destination.height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read_framebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.name(), 0);
  glBindTexture(GL_TEXTURE_2D, destination.name());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, from.x, from.y, from.width, from.height);
  // A texture left attached would keep its storage after its deletion, so it is let go.
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->framebuffer() : 0);
}

void GpuDevice::BlitToWindow(GpuRenderTarget& source, int window_width, int window_height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor would clip the blit, so it goes off here and the forced ApplyState below restores
  // it.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, window_width, window_height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->framebuffer() : 0);
  ApplyState(state_, true);
}

}  // namespace ormo::engine
