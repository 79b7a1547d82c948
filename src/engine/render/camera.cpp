/*
 * Draws the cameras of the world and converts points between world, viewport and screen. Enabled
 * cameras gather in one shared list, and the render phase runs RenderAll, which renders them by
 * depth and then calls the overlay hooks over the window's frame. Each render goes through
 * RunStages: pre-cull and pre-render listeners, clearing the target, draw hooks, post-render
 * listeners, then image effects that pass the picture on to the final target. Code called at any
 * stage may destroy the camera, so a handle is checked before its members are touched again.
 * Without a window or GPU the stages and hooks still run, with a null draw context.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <deque>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/system_info.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/draw_context.h"
#include "engine/render/image.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader_globals.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

struct Cameras {
  std::vector<Camera*> enabled;
  bool installed = false;  // the render phase handler of the current world
  Event<Camera&> pre_cull, pre_render, post_render;
  std::vector<Camera::DrawHook> draw_hooks, late_draw_hooks;
  std::vector<Camera::OverlayHook> overlay_hooks;
  bool drew_frame = false;                      // some camera drew into the window's frame this frame
  std::unique_ptr<GpuRenderTarget> scratch[2];  // image effects ping-pong between these
  bool no_half_floats = false;                  // the device could not draw into them: pictures take bytes
  Camera* current = nullptr;
  bool invert_culling = false;
  // Starts at the highest value so that the first render with a draw context finds a different
  // version and copies the shader globals.
  uint64_t globals_version = ~uint64_t(0);
  // Storage kept from frame to frame, so that drawing allocates nothing once warm: the cameras in order,
  // and the component lists of stages, one per nesting of on-demand renders.
  std::vector<Camera*> order;
  std::vector<Handle<Camera>> alive;
  // Deques, because a nested render may add a list while outer stages hold references to theirs;
  // growing a vector would move the lists and break those references.
  std::deque<std::vector<Component*>> component_lists;
  std::deque<std::vector<CameraStageListener*>> effect_lists;
  size_t list_depth = 0;
};

Global<Cameras> cameras;

// A list of the kept storage for the stage running now; nested renders take the next one.
struct ScratchLists {
  std::vector<Component*>& components;
  std::vector<CameraStageListener*>& effects;
  static ScratchLists Take() {
    Cameras& all = *cameras;
    // Both deques grow together, so the size of one speaks for both.
    if (all.component_lists.size() <= all.list_depth) {
      all.component_lists.emplace_back();
      all.effect_lists.emplace_back();
    }
    const size_t depth = all.list_depth++;
    return {all.component_lists[depth], all.effect_lists[depth]};
  }
  // Only lowers the depth, so lists must be given back in the reverse order of Take. The lists
  // keep their contents and capacity; whoever takes one next must overwrite or clear it.
  static void Give() { --cameras->list_depth; }
};

// Outlives resets of the world: the window belongs to the program, not to one client.
struct Output {
  Window* window = nullptr;
  std::unique_ptr<DrawContext> draw;
};

Output& output() {
  // Allocated once and never deleted, so no destructor runs on it at program exit.
  static Output* value = new Output;
  return *value;
}

// A device that cannot draw into half floats draws the high range in bytes, which clamp at white.
GpuRenderTarget& Scratch(int index, int width, int height, PixelFormat format) {
  // A scratch target is reused only while size and format both match. Cameras of different sizes
  // that share an index therefore make it anew each time they alternate.
  auto& target = cameras->scratch[index];
  if (target && target->width() == width && target->height() == height && target->color().format() == format)
    return *target;
  // The old target is released before the new one is made, so the two never take memory together.
  target.reset();
  try {
    target = std::make_unique<GpuRenderTarget>(width, height, format);
  } catch (const std::exception& error) {
    // Bytes are the last resort: when even they fail there is nothing to fall back to, and the
    // error goes to the caller.
    if (format == PixelFormat::RGBA8) throw;
    Log::Error("pictures in high dynamic range are drawn in bytes here: {}", error.what());
    // Makes PictureFormat answer RGBA8 from now on. Otherwise each later call would ask for half
    // floats, miss the byte target kept here, and fail and log again.
    cameras->no_half_floats = true;
    target = std::make_unique<GpuRenderTarget>(width, height);
  }
  return *target;
}

// What a camera's picture is drawn in before its image effects: half floats while it draws in high
// dynamic range and the device can.
PixelFormat PictureFormat(const Camera& camera) {
  return camera.allowHDR && !cameras->no_half_floats &&
                 SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf)
             ? PixelFormat::RGBAHalf
             : PixelFormat::RGBA8;
}

}  // namespace

Camera::Camera() = default;
Camera::~Camera() = default;

// Null colours are dropped, and without any colour the depth is dropped too, which returns the
// camera to its usual target. The combined GPU target is only discarded here; BuffersTarget builds
// it at the next draw.
void Camera::SetTargetBuffers(const std::vector<RenderTexture*>& colors, RenderTexture* depth) {
  buffer_colors_.assign(colors.begin(), colors.end());
  std::erase_if(buffer_colors_, [](const Handle<RenderTexture>& texture) { return !texture; });
  buffer_depth_ = buffer_colors_.empty() ? nullptr : depth;
  buffers_target_.reset();
  buffers_made_of_.clear();
}

std::vector<RenderTexture*> Camera::targetBuffers() const {
  std::vector<RenderTexture*> out;
  for (const Handle<RenderTexture>& texture : buffer_colors_)
    if (texture) out.push_back(texture.get());
  return out;
}

// Combines the colour textures and the depth into one GPU target, kept until a part changes. The
// parts list holds the colours' targets in order and the depth's last, null if there is none;
// comparing it with the list last built from notices a texture that has remade its target. If one
// colour has no target the result is null, and RunStages draws to the usual target instead.
GpuRenderTarget* Camera::BuffersTarget() {
  if (buffer_colors_.empty()) return nullptr;
  std::vector<GpuRenderTarget*> parts;
  for (const Handle<RenderTexture>& texture : buffer_colors_) {
    GpuRenderTarget* part = texture ? texture->target() : nullptr;
    if (!part) return nullptr;
    parts.push_back(part);
  }
  RenderTexture* depth = buffer_depth_.get();
  parts.push_back(depth ? depth->target() : nullptr);
  if (!buffers_target_ || parts != buffers_made_of_) {
    buffers_target_.reset();
    buffers_made_of_ = parts;
    const std::vector<GpuRenderTarget*> colors(parts.begin(), parts.end() - 1);
    try {
      buffers_target_ = std::make_unique<GpuRenderTarget>(colors, parts.back());
    } catch (const std::exception& error) {
      Log::Error("camera {} cannot draw into its buffers: {}", sceneObject().name(), error.what());
      // Forgets the buffers, so that the same failure is not tried and logged again at every draw.
      SetTargetBuffers({}, nullptr);
      return nullptr;
    }
  }
  return buffers_target_.get();
}

// The first match in the order cameras were enabled, whatever their depth; null when no enabled
// camera has the tag.
Camera* Camera::main() {
  for (Camera* camera : cameras->enabled)
    if (camera->sceneObject().HasTag("MainCamera")) return camera;
  return nullptr;
}

void Camera::SetWindow(Window* window) {
  Output& out = output();
  // The draw context refers to the old window's device, so it goes before the window is replaced.
  out.draw.reset();
  out.window = window;
  if (window && window->gpu()) out.draw = std::make_unique<DrawContext>(*window->gpu());
}

Window* Camera::window() { return output().window; }
DrawContext* Camera::drawContext() { return output().draw.get(); }

Event<Camera&>& Camera::onPreCull() { return cameras->pre_cull; }
Event<Camera&>& Camera::onPreRender() { return cameras->pre_render; }
Event<Camera&>& Camera::onPostRender() { return cameras->post_render; }
void Camera::AddDrawHook(DrawHook hook) { cameras->draw_hooks.push_back(std::move(hook)); }
void Camera::AddLateDrawHook(DrawHook hook) { cameras->late_draw_hooks.push_back(std::move(hook)); }

namespace {

// Called both when a camera is enabled and when an overlay hook is added, so overlays are drawn
// even in a world without cameras. The flag keeps RenderAll from being registered twice and run
// twice a frame.
void InstallRenderPhase() {
  Cameras& all = *cameras;
  if (all.installed) return;
  all.installed = true;
  World::AddPhaseHandler(Phase::kRender, [] { Camera::RenderAll(); });
}

}  // namespace

void Camera::AddOverlayHook(OverlayHook hook) {
  cameras->overlay_hooks.push_back(std::move(hook));
  InstallRenderPhase();
}

void Camera::OnEnable() {
  cameras->enabled.push_back(this);
  InstallRenderPhase();
}

void Camera::OnDisable() { std::erase(cameras->enabled, this); }

Vector2 Camera::targetSize() const {
  if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
  if (const Window* w = output().window) return {float(w->width()), float(w->height())};
  return {float(Window::kHeadlessWidth), float(Window::kHeadlessHeight)};
}

// Clamps the normalized rect to the target and scales it to pixels. On an 800 by 600 target, x
// 0.5, y 0, width 0.8, height 1 has its width cut to 0.5 and gives 400, 0, 400, 600.
Rect Camera::pixelRect() const {
  const Vector2 size = targetSize();
  const Rect r{Clamp01(rect.x), Clamp01(rect.y), 0, 0};
  const float w = Clamp(rect.width, 0, 1 - r.x), h = Clamp(rect.height, 0, 1 - r.y);
  return {r.x * size.x, r.y * size.y, w * size.x, h * size.y};
}

float Camera::aspect() const {
  const Rect pixels = pixelRect();
  return pixels.height > 0 ? pixels.width / pixels.height : 1;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return world_to_camera_ ? *world_to_camera_ : transform().worldToLocalMatrix();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& matrix) { world_to_camera_ = matrix; }
void Camera::SetProjectionMatrix(const Matrix4x4& matrix) { projection_ = matrix; }

// A layer limit of zero or less means the far plane alone decides, and a limit can only shorten
// the view: with the far plane at 1000, a limit of 50 gives 50 and one of 2000 gives 1000. Layers
// out of range use the far plane.
bool Camera::WithinCullDistance(int layer, float distance) const {
  if (layer < 0 || layer >= kLayerCount) return distance <= farClipPlane;
  const float limit = layer_cull_distances_[size_t(layer)];
  return distance <= (limit > 0 ? std::min(limit, farClipPlane) : farClipPlane);
}

// The replacement holds for this one render. Both fields end empty, whatever they held before the
// call.
void Camera::RenderWithShader(Shader* shader, const std::string& tag) {
  replacementShader = shader;
  replacementTag = tag;
  Render();
  replacementShader = nullptr;
  replacementTag.clear();
}

Camera* Camera::current() { return cameras->current; }
bool Camera::invertCulling() { return cameras->invert_culling; }
void Camera::SetInvertCulling(bool invert) { cameras->invert_culling = invert; }

Matrix4x4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  // Keeps near above zero and far beyond near, since equal planes or a zero near plane would make
  // the projection divide by zero.
  const float near = std::max(nearClipPlane, 1e-4f), far = std::max(farClipPlane, near + 1e-3f);
  if (orthographic) {
    // The orthographic size is half the height: size 5 at aspect 2 spans -10 to 10 across and -5
    // to 5 up.
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, near, far);
  }
  return glm::perspectiveLH_NO(Clamp(fieldOfView, 1e-3f, 179.f) * kDegToRad, aspect(), near, far);
}

// x and y run from 0 to 1 across the camera's rect, while z is the depth in view space, not a clip
// depth. ViewportToWorldPoint expects that same z.
Vector3 Camera::WorldToViewportPoint(const Vector3& point) const {
  const Vector3 view = MultiplyPoint(worldToCameraMatrix(), point);
  const Vector4 clip = projectionMatrix() * Vector4(view, 1);
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1) / 2, (clip.y / w + 1) / 2, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& point) const {
  const Matrix4x4 inverse = glm::inverse(projectionMatrix());
  // A point at distance z along the view: find it on the ray through the viewport point.
  const Vector2 ndc(point.x * 2 - 1, point.y * 2 - 1);
  // Unprojects the viewport point on the near and far clip planes, -1 and 1 in depth. The division
  // by w is needed because the inverse of a perspective matrix leaves w other than 1.
  Vector4 near = inverse * Vector4(ndc, -1, 1);
  Vector4 far = inverse * Vector4(ndc, 1, 1);
  near /= near.w;
  far /= far.w;
  const Vector3 direction = Vector3(far) - Vector3(near);
  // Finds where the ray reaches the wanted depth: with near at 1, far at 101 and z 51, t is 0.5.
  // It is not clamped, so depths outside the two planes are extrapolated.
  const float t = std::abs(direction.z) > 1e-12f ? (point.z - near.z) / direction.z : 0;
  return MultiplyPoint(transform().localToWorldMatrix(), Vector3(near) + direction * t);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& point) const {
  const Rect pixels = pixelRect();
  return {(point.x - pixels.x) / std::max(pixels.width, 1e-6f),
          (point.y - pixels.y) / std::max(pixels.height, 1e-6f), point.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& point) const {
  const Rect pixels = pixelRect();
  return {pixels.x + point.x * pixels.width, pixels.y + point.y * pixels.height, point.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const {
  return ViewportToScreenPoint(WorldToViewportPoint(point));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& point) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(point));
}

// The ray starts on the near plane, not at the camera's position, so nothing nearer than that
// plane is met.
Ray Camera::ViewportPointToRay(const Vector2& point) const {
  const Vector3 from = ViewportToWorldPoint(Vector3(point, nearClipPlane));
  const Vector3 to = ViewportToWorldPoint(Vector3(point, farClipPlane));
  return {from, Normalize(to - from)};
}

Ray Camera::ScreenPointToRay(const Vector2& point) const {
  return ViewportPointToRay(Vector2(ScreenToViewportPoint(Vector3(point, 0))));
}

template <class Stage>
void Camera::Notify(Stage stage) {
  // A listener may switch components off or destroy them: walk a copy, and skip what has gone.
  ScratchLists scratch = ScratchLists::Take();
  std::vector<Component*>& components = scratch.components;
  components = sceneObject().components();
  // Gives the lists back on every way out, which keeps the depth in step with Take.
  struct Release {
    ~Release() { ScratchLists::Give(); }
  } release;
  for (Component* component : components) {
    const Handle<Component> alive(component);
    if (!alive || !component->enabled()) continue;
    if (auto* listener = dynamic_cast<CameraStageListener*>(component))
      Guard("camera stage", [&] { stage(*listener); });
  }
}

// Runs one whole render of this camera; a null draw means stages and hooks are called but nothing
// is drawn. The order matters: effects and targets are looked up only after the pre-render calls,
// so changes made there count for this render.
void Camera::RunStages(DrawContext* draw) {
  // Turns null if a listener, event or hook destroys the camera; from then on no member may be
  // touched, hence the check after each such call.
  const Handle<Camera> self(this);
  Notify([&](CameraStageListener& l) { l.OnPreCull(*this); });
  if (!self) return;
  cameras->pre_cull.Invoke(*this);
  if (!self) return;
  Notify([&](CameraStageListener& l) { l.OnPreRender(*this); });
  if (!self) return;
  cameras->pre_render.Invoke(*this);
  if (!self) return;

  // Image effects draw the camera into a scratch target first, then pass the picture along the chain.
  ScratchLists scratch = ScratchLists::Take();
  struct Release {
    ~Release() { ScratchLists::Give(); }
  } release;
  std::vector<CameraStageListener*>& effects = scratch.effects;
  effects.clear();
  for (Component* component : sceneObject().components())
    if (auto* listener = dynamic_cast<CameraStageListener*>(component);
        listener && component->enabled() && listener->imageEffect())
      effects.push_back(listener);

  GpuDevice* gpu = draw ? &draw->device() : nullptr;
  GpuRenderTarget* final_target = targetTexture     ? targetTexture
                                  : output().window ? output().window->frame()
                                                    : nullptr;
  const Rect pixels = pixelRect();
  const int width = std::max(1, int(pixels.width)), height = std::max(1, int(pixels.height));
  GpuRenderTarget* buffers = gpu ? BuffersTarget() : nullptr;
  // Picks where the scene is drawn: the camera's own buffers if they can be used, else a scratch
  // target when image effects follow, else the final target directly.
  GpuRenderTarget* first = buffers ? buffers
                           : gpu && final_target && !effects.empty()
                               ? &Scratch(0, width, height, PictureFormat(*this))
                               : final_target;
  if (gpu && first) {
    gpu->SetTarget(first);
    // The final target may be shared by several cameras, so the viewport is offset to this
    // camera's rect. A scratch target is only as large as the rect and needs no offset.
    if (first == final_target) gpu->SetViewport({int(pixels.x), int(pixels.y), width, height});
    if (first == buffers) gpu->SetViewport({0, 0, buffers->width(), buffers->height()});
    const bool color = clearFlags == CameraClearFlags::SolidColor || clearFlags == CameraClearFlags::Skybox;
    // Depth is cleared in every mode but Nothing; the colour only for SolidColor and Skybox, so a
    // depth-only camera draws over the picture already there.
    if (clearFlags != CameraClearFlags::Nothing) gpu->Clear(color, true, backgroundColor);
    draw->SetCamera(worldToCameraMatrix(), projectionMatrix(), transform().position(),
                    {float(width), float(height)}, float(Time::time()));
  }
  // The picture reaches the window's frame directly or at the end of the image effects.
  if (gpu && final_target && final_target == (output().window ? output().window->frame() : nullptr))
    cameras->drew_frame = true;
  // Hooks added meanwhile are heard from the next draw; each is copied before it runs, as the list may grow.
  for (const auto* list : {&cameras->draw_hooks, &cameras->late_draw_hooks}) {
    for (size_t i = 0, count = list->size(); i < count; ++i) {
      const DrawHook hook = (*list)[i];
      hook(*this, gpu && first ? draw : nullptr);
      if (!self) return;
    }
  }

  Notify([&](CameraStageListener& l) { l.OnPostRender(*this); });
  if (!self) return;
  cameras->post_render.Invoke(*this);
  if (!self) return;

  GpuRenderTarget* source = gpu ? first : nullptr;
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    // Takes the scratch target that is not being read, as a target cannot be sampled while it is
    // drawn into. With three effects the picture goes from scratch 0 to 1, back to 0, and then to
    // the final target.
    GpuRenderTarget* destination = gpu ? (last ? final_target
                                               : &Scratch(source == cameras->scratch[0].get() ? 1 : 0, width,
                                                          height, PictureFormat(*this)))
                                       : nullptr;
    bool handled = false;
    Guard("image effect", [&] { handled = effects[i]->OnImageRendered(*this, source, destination); });
    if (!self) return;
    // An effect that did not draw gets its source copied unchanged, so the next effect or the
    // final target still receives the picture.
    if (gpu && !handled && source && destination) {
      gpu->SetTarget(destination);
      draw->Blit(source->color());
    }
    source = destination;
  }
}

void Camera::Render() {
  Output& out = output();
  // An on-demand render inside another camera's stages (a mirror, an outline) puts that camera back after.
  Cameras& all = *cameras;
  Camera* outer = all.current;
  all.current = this;
  // Shader globals are copied into the draw context only when their version has moved on, so
  // cameras rendered in a row share one copy.
  if (DrawContext* draw = out.draw.get(); draw && ShaderGlobals::version() != all.globals_version) {
    ShaderGlobals::CopyTo(draw->globals());
    all.globals_version = ShaderGlobals::version();
  }
  RunStages(out.draw.get());
  cameras->current = outer;
}

void Camera::RenderAll() {
  std::vector<Camera*>& order = cameras->order;
  order = cameras->enabled;
  // By depth, keeping the order of equal depths; an insertion sort, as there are few cameras and it needs no
  // buffer.
  for (size_t i = 1; i < order.size(); ++i)
    for (size_t j = i; j > 0 && order[j]->depth < order[j - 1]->depth; --j) std::swap(order[j], order[j - 1]);
  // Handles to a fixed list: a camera destroyed or disabled by an earlier one is skipped, and one
  // enabled meanwhile waits for the next call.
  std::vector<Handle<Camera>>& alive = cameras->alive;
  alive.assign(order.begin(), order.end());
  cameras->drew_frame = false;
  for (auto& camera : alive)
    if (camera && camera->isActiveAndEnabled()) camera->Render();
  if (cameras->overlay_hooks.empty()) return;
  Output& out = output();
  DrawContext* draw = out.draw.get();
  if (draw && out.window && out.window->frame()) {
    GpuDevice& gpu = draw->device();
    GpuRenderTarget* frame = out.window->frame();
    gpu.SetTarget(frame);
    gpu.SetViewport({0, 0, frame->width(), frame->height()});
    // With no camera drawing into the frame, nothing else has cleared it, and the overlays would
    // land on old contents.
    if (!cameras->drew_frame) gpu.Clear(true, true, kBlack);
    const auto width = float(frame->width()), height = float(frame->height());
    // One unit is one pixel, with the origin at the bottom left: on an 800 by 600 frame, 800, 600
    // is the top right corner.
    draw->SetCamera(Matrix4x4(1), glm::orthoLH_NO(0.f, width, 0.f, height, -1e5f, 1e5f), Vector3(0),
                    {width, height}, float(Time::time()));
  } else {
    draw = nullptr;
  }
  const auto& hooks = cameras->overlay_hooks;
  for (size_t i = 0, count = hooks.size(); i < count; ++i) {
    // Copied because a hook may add another, which can move the vector's storage while this one
    // runs.
    const OverlayHook hook = hooks[i];
    hook(draw);
  }
}

void Camera::SaveScreenshot(const std::string& path) {
  Output& out = output();
  if (!out.window || !out.window->gpu() || !out.window->frame())
    throw Error("no screenshot of {}: nothing is drawn in this run", path);
  GpuDevice& gpu = *out.window->gpu();
  GpuRenderTarget& frame = *out.window->frame();
  GpuRenderTarget* previous = gpu.target();
  // Pixels are read from the bound target, so the frame is bound for the read and the previous
  // target put back afterwards, letting a caller in the midst of drawing carry on.
  gpu.SetTarget(&frame);
  const auto pixels = gpu.ReadPixels({0, 0, frame.width(), frame.height()});
  gpu.SetTarget(previous, out.window->width(), out.window->height());
  WritePng(path, frame.width(), frame.height(), pixels);
}

}  // namespace ormo::engine
