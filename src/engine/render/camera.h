// Camera: a view of the world, drawn into the window's frame or into a render target, in the render phase
// of every frame, cameras by depth. Each camera passes through its stages in order, on every run, drawing
// or not: pre-cull, pre-render, draw, post-render, image effects. Headless runs take the same stages; only
// the drawing is left out.
//
// Components on the camera's object hear the stages by also deriving from CameraStageListener; anyone may
// listen to every camera through the static events. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class Camera;
class DrawContext;
class GpuRenderTarget;
class RenderTexture;
class Shader;
class Window;

class CameraStageListener {
 public:
  virtual ~CameraStageListener() = default;
  virtual void OnPreCull(Camera& camera) { (void)camera; }
  virtual void OnPreRender(Camera& camera) { (void)camera; }
  virtual void OnPostRender(Camera& camera) { (void)camera; }
  // An image effect: copies `source` into `destination` through its own work. Both are null when nothing
  // is drawn; the stage still runs. Answer false to be passed over.
  virtual bool OnImageRendered(Camera& camera, GpuRenderTarget* source, GpuRenderTarget* destination) {
    (void)camera, (void)source, (void)destination;
    return false;
  }
  // Whether OnImageRendered is an image effect. Only those join the chain from the camera's picture to its
  // target, so that a listener of the other stages costs no copy of the picture.
  virtual bool imageEffect() const { return false; }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Flags: which extra textures a camera renders beside its picture.
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2 };

class Camera : public Component {
 public:
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int cullingMask = -1;
  float depth = 0;
  bool orthographic = false;
  float orthographicSize = 5;
  float fieldOfView = 60;  // degrees, vertical
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};  // of the target, in fractions
  GpuRenderTarget* targetTexture = nullptr;
  bool allowHDR = false;  // with image effects, the picture keeps what is brighter than white for them
  bool allowMSAA = false;
  bool useOcclusionCulling = true;
  int depthTextureMode = 0;  // DepthTextureMode flags
  // Heard by cameras of any kind; an event mask of 0 lets no input through this camera.
  int eventMask = -1;

  static constexpr int kLayerCount = 32;
  // Per layer, the distance beyond which objects of that layer are not drawn; 0 uses the far plane.
  // Copied on get and set.
  std::array<float, kLayerCount> layerCullDistances() const { return layer_cull_distances_; }
  void SetLayerCullDistances(const std::array<float, kLayerCount>& distances) {
    layer_cull_distances_ = distances;
  }
  // Whether a point of `layer` at `distance` from the camera lies within that layer's cull distance.
  bool WithinCullDistance(int layer, float distance) const;

  // Draws into the first colour buffer of each of `colors` at once (multiple render targets), with the
  // depth buffer of `depth`, in place of targetTexture; image effects then pass the picture on to
  // targetTexture or the window's frame. Empty `colors` unbinds them. Textures that go away unbind too.
  void SetTargetBuffers(const std::vector<RenderTexture*>& colors, RenderTexture* depth);
  std::vector<RenderTexture*> targetBuffers() const;

  // A shader that stands in for every material while this camera draws, for the objects whose shader
  // carries the same value of the tag `replacementTag` (every object when the tag is empty). Null for none.
  Shader* replacementShader = nullptr;
  std::string replacementTag;
  // Runs this camera's stages once with `shader` standing in, as above; then clears the replacement.
  void RenderWithShader(Shader* shader, const std::string& tag);
  // The view and projection given here, in place of those the camera works out.
  void SetWorldToCameraMatrix(const Matrix4x4& matrix);
  void SetProjectionMatrix(const Matrix4x4& matrix);

  // The camera whose stages are running now, or null between cameras.
  static Camera* current();
  // Front and back faces swap while set: a mirror's camera draws with it on.
  static bool invertCulling();
  static void SetInvertCulling(bool invert);

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();

  // Where cameras draw: the window's frame, or nothing (headless). Null draws nothing.
  static void SetWindow(Window* window);
  static Window* window();
  // What cameras draw with; null when nothing is drawn. Image effects draw their passes with it.
  static DrawContext* drawContext();

  // Pixels of the target this camera draws into; the window's size, or 1334 x 750 headless.
  Vector2 targetSize() const;
  Rect pixelRect() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // Screen points are pixels from the lower left of the target, with z the distance along the view.
  Vector3 WorldToScreenPoint(const Vector3& point) const;
  Vector3 ScreenToWorldPoint(const Vector3& point) const;
  Vector3 WorldToViewportPoint(const Vector3& point) const;
  Vector3 ViewportToWorldPoint(const Vector3& point) const;
  Vector3 ScreenToViewportPoint(const Vector3& point) const;
  Vector3 ViewportToScreenPoint(const Vector3& point) const;
  Ray ScreenPointToRay(const Vector2& point) const;
  Ray ViewportPointToRay(const Vector2& point) const;

  // Runs this camera's stages once now (an on-demand render), drawing when a window draws.
  void Render();

  // Heard for every camera, after the camera's own listeners.
  static Event<Camera&>& onPreCull();
  static Event<Camera&>& onPreRender();
  static Event<Camera&>& onPostRender();

  // What a draw stage adds: canvases and renderers register here and are called with the camera in its
  // draw stage, in the order added.
  using DrawHook = Callback<void(Camera&, DrawContext*)>;
  static void AddDrawHook(DrawHook hook);
  // Called after every draw hook of the camera's draw stage: what lies over the scene it saw, such as the
  // canvases that this camera shows.
  static void AddLateDrawHook(DrawHook hook);
  // What is drawn over the whole screen after every camera, such as canvases laid over the screen: called
  // at the end of the render phase with the window's frame as the target and a projection of its pixels
  // (origin at the lower left), or with null when nothing is drawn. A frame that no camera drew is cleared
  // to black first.
  using OverlayHook = Callback<void(DrawContext*)>;
  static void AddOverlayHook(OverlayHook hook);

  // Renders every enabled camera by depth: the render phase of the frame.
  static void RenderAll();

  // The picture of the last frame as PNG; throws ormo::Error when nothing is drawn or it cannot be written.
  static void SaveScreenshot(const std::string& path);

  Camera();
  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("Camera");
    type.Saved("allowHDR", &Camera::allowHDR,
               Says("a wish for a high-range picture that the render settings keep in step with quality; the "
                    "engine's own drawing does not read it"));
    type.Saved("allowMSAA", &Camera::allowMSAA,
               Says("a wish for multisampling that the render settings keep; the engine's own drawing does "
                    "not read it"));
    type.Saved("useOcclusionCulling", &Camera::useOcclusionCulling,
               Says("a wish for occlusion culling that the render settings keep; the engine's own drawing "
                    "does not read it"));
    type.Field(
        "depthTextureMode", &Camera::depthTextureMode,
        Says("which extra textures the camera asks for beside its picture, as flags: 0 none, 1 depth, 2 "
             "depth and normals; the render layer's effects read it"));
    type.Field("eventMask", &Camera::eventMask,
               Says("the layers whose objects this camera's pointer rays may hit, taken together with "
                    "cullingMask; 0 lets no input through this camera; -1 (all) unless set"));
    type.Base(of<Component>);
    type.Saved("clearFlags", &Camera::clearFlags,
               Says("what the camera clears before it draws: Skybox and SolidColor clear to backgroundColor, "
                    "Depth only the depth, Nothing nothing"));
    type.Saved("backgroundColor", &Camera::backgroundColor, Says("the colour the camera clears to"));
    type.Saved("cullingMask", &Camera::cullingMask,
               Says("the layers this camera draws, one bit per layer; -1 (all) unless set"));
    type.Saved("depth", &Camera::depth,
               Says("the camera's place in the drawing order: lower depths draw first"));
    type.Saved("orthographic", &Camera::orthographic, Says("whether the camera draws without perspective"));
    type.Saved("orthographicSize", &Camera::orthographicSize,
               Says("half the view's height in world units, when orthographic"));
    type.Saved("fieldOfView", &Camera::fieldOfView,
               Says("the vertical view angle in degrees, 60 unless set"));
    type.Saved("nearClipPlane", &Camera::nearClipPlane, Says("the nearest distance drawn, 0.3 unless set"));
    type.Saved("farClipPlane", &Camera::farClipPlane, Says("the farthest distance drawn, 1000 unless set"));
    type.Saved(
        "rect", &Camera::rect,
        Says("the part of the target the camera draws into, in fractions of it (0, 0, 1, 1 is all of it)"));
    type.StaticProperty("main", &Camera::main,
                        Says("the first enabled camera whose object is tagged \"MainCamera\", or nil"));
    type.Enum("CameraClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}},
              Says("the values clearFlags takes"));
    type.Method("WorldToScreenPoint", &Camera::WorldToScreenPoint,
                Says("point",
                     "the world point in screen pixels from the lower left of the target, z the distance "
                     "along the view"));
    type.Method(
        "ScreenToWorldPoint", &Camera::ScreenToWorldPoint,
        Says("point",
             "the screen point (pixels from the lower left, z the distance along the view) in the world"));
    type.Method("WorldToViewportPoint", &Camera::WorldToViewportPoint,
                Says("point",
                     "the world point in viewport units: 0 to 1 across the camera's rect, z the distance "
                     "along the view"));
    type.Method(
        "ViewportToWorldPoint", &Camera::ViewportToWorldPoint,
        Says("point", "the viewport point (0 to 1 across, z the distance along the view) in the world"));
    type.Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint,
                Says("point", "the screen point in viewport units"));
    type.Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint,
                Says("point", "the viewport point in screen pixels"));
    type.Method("ScreenPointToRay", &Camera::ScreenPointToRay,
                Says("point",
                     "the ray from the near plane through the screen point (pixels from the lower left), for "
                     "Physics.Raycast"));
    type.Method("ViewportPointToRay", &Camera::ViewportPointToRay,
                Says("point", "the ray from the near plane through the viewport point (0 to 1 across)"));
    type.Method("Render", &Camera::Render,
                Says("",
                     "runs the camera's stages once now, drawing when there is a window; for cameras kept "
                     "disabled and drawn on demand"));
  }

 private:
  void RunStages(DrawContext* draw);
  // The target made of the bound buffers, or null when none are bound or nothing is drawn.
  GpuRenderTarget* BuffersTarget();
  std::vector<Handle<RenderTexture>> buffer_colors_;
  Handle<RenderTexture> buffer_depth_;
  std::vector<GpuRenderTarget*> buffers_made_of_;  // what buffers_target_ was made from: colours, then depth
  std::unique_ptr<GpuRenderTarget> buffers_target_;
  std::array<float, kLayerCount> layer_cull_distances_{};
  std::optional<Matrix4x4> world_to_camera_, projection_;
  template <class Stage>
  void Notify(Stage stage);
};

}  // namespace ormo::engine
