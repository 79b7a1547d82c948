// Canvas: the root of a tree of graphics that is drawn as one, and CanvasScaler and CanvasGroup beside it.
//
// A root canvas (one with no enabled canvas above it) is placed by the engine: laid over the screen
// (ScreenSpaceOverlay: one canvas unit is one pixel divided by scaleFactor, drawn after every camera),
// in front of a camera (ScreenSpaceCamera: the same size, planeDistance in front of worldCamera, drawn in
// that camera's draw stage after what the camera saw), or left where it stands (WorldSpace, drawn by
// worldCamera, or by every camera when none is set). Canvases of one kind draw by sortingOrder, lowest
// first. A nested canvas is drawn with its root; with overrideSorting it draws after the root's own
// graphics, by its sortingOrder.
//
// The frame's layout phase does the canvases' work: scalers, placement, layouts, meshes, and the draws of
// every canvas that something changed. A canvas whose graphics did not change keeps its draws and costs one
// draw call per batch. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/shader_properties.h"
#include "engine/ui/canvas_batch.h"
#include "engine/ui/graphic.h"

namespace ormo::engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UIComponent {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> worldCamera;
  float planeDistance = 100;
  bool pixelPerfect = false;
  bool overrideSorting = false;
  int additionalShaderChannels = 0;

  RenderMode GetRenderMode() const { return renderMode; }
  void SetRenderMode(RenderMode mode);
  Camera* GetWorldCamera() const { return worldCamera.get(); }
  void SetWorldCamera(Camera* camera);
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order);
  bool GetOverrideSorting() const { return overrideSorting; }
  void SetOverrideSorting(bool value);
  float scaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit() const { return reference_pixels_per_unit_; }
  void SetReferencePixelsPerUnit(float value) { reference_pixels_per_unit_ = value; }

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The camera whose pixels screen points of this canvas are in; null for a canvas over the screen.
  Camera* eventCamera() const;
  // The screen's pixels that the canvas covers.
  Rect pixelRect() const;
  // The root canvas's order among all canvases: overlay canvases after camera ones, then by sortingOrder.
  int renderOrder() const;

  // Runs the canvases' work of the layout phase now: layouts, meshes and draws.
  static void UpdateCanvasesNow();

  // Graphics under this root canvas, for ray casts, in no set order.
  const std::vector<Graphic*>& graphics() const { return graphics_; }

  // What the canvas draws after its last gathering: the batches, and the vertices they draw in the root
  // canvas's own space. For tests and the profiler.
  struct Unit {
    GraphicTexture texture;
    Material* material = nullptr;
    std::string_view shader;
    std::optional<Rect> clip;
    uint8_t stencil_depth = 0;
    CanvasDrawState::Stencil stencil_op = CanvasDrawState::Stencil::None;
    int first_index = 0, index_count = 0;
    bool Joins(const Unit& other) const;
  };
  const std::vector<Unit>& units() const { return units_; }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  // How many times this canvas gathered its graphics since it was made.
  int gatherCount() const { return gather_count_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;

  static void Describe(auto& type) {
    type.Named("Canvas");
    type.Base(of<UIComponent>);
    type.Saved("renderMode", &Canvas::renderMode);
    type.Saved("worldCamera", &Canvas::worldCamera);
    type.Saved("planeDistance", &Canvas::planeDistance);
    type.Saved("pixelPerfect", &Canvas::pixelPerfect);
    type.Saved("overrideSorting", &Canvas::overrideSorting);
    type.Saved("sortingOrder", &Canvas::sorting_order_);
    type.Saved("additionalShaderChannels", &Canvas::additionalShaderChannels);
    type.Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode);
    type.Property("worldCamera", &Canvas::GetWorldCamera, &Canvas::SetWorldCamera);
    type.Field("planeDistance", &Canvas::planeDistance);
    type.Field("pixelPerfect", &Canvas::pixelPerfect);
    type.Field("additionalShaderChannels", &Canvas::additionalShaderChannels);
    type.Property("overrideSorting", &Canvas::GetOverrideSorting, &Canvas::SetOverrideSorting);
    type.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
    type.Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor);
    type.Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit,
                  &Canvas::SetReferencePixelsPerUnit);
    type.Property("isRootCanvas", &Canvas::isRootCanvas);
    type.Property("rootCanvas", &Canvas::rootCanvas);
    type.Property("renderOrder", &Canvas::renderOrder);
    type.Property("pixelRect", &Canvas::pixelRect);
    type.Static("UpdateCanvasesNow", &Canvas::UpdateCanvasesNow);
    type.Enum("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                             {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                             {"WorldSpace", RenderMode::WorldSpace}});
  }

  // For the graphics and the canvas system.
  void AddGraphic(Graphic& graphic);
  void RemoveGraphic(Graphic& graphic);
  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // A graphic under this root canvas rebuilt its mesh: when its vertex and index counts stay the same, the
  // canvas writes the new vertices over the old in place at its next refresh, instead of gathering again.
  void MarkMeshChanged(Graphic& graphic);
  void Place();
  void Gather();
  // Gathers again when the canvas is dirty, else writes the changed meshes in place (gathering again when
  // one of them cannot be).
  void Refresh();
  void Draw(DrawContext& draw);

 private:
  struct GatherState;
  // `taken`: the node's own canvas, if any, is already the one being gathered.
  void GatherNode(SceneObject& node, GatherState& state, bool taken);
  void AddMesh(const Graphic& graphic, const GatherState& state, CanvasDrawState::Stencil op, uint8_t depth);
  // Writes the graphic's mesh over its place in vertices_; false when it cannot be (not placed, counts or
  // indices changed, or now wholly outside its clip rectangle).
  bool Patch(const Graphic& graphic);
  void TellHierarchyChanged();

  int sorting_order_ = 0;
  float scale_factor_ = 1;
  float reference_pixels_per_unit_ = 100;
  std::vector<Graphic*> graphics_;
  bool dirty_ = true;
  bool batch_stale_ = true;
  bool vertices_stale_ = false;  // patched in place since the batch was made
  bool gathering_ = false;
  // Where each graphic's mesh lies in vertices_ and indices_ since the last gather.
  struct Placed {
    const Graphic* graphic;
    uint32_t first_vertex, vertex_count;
    uint32_t first_index, index_count;
    float alpha;  // of the canvas groups above it
    std::optional<Rect> clip;
  };
  std::vector<Placed> placed_;
  // placed_'s indices ordered by graphic, so that a patch finds its graphic's places without a walk.
  std::vector<std::pair<const Graphic*, uint32_t>> placed_by_graphic_;
  std::vector<Handle<Graphic>> changed_;
  int gather_count_ = 0;
  std::vector<Unit> units_;
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<std::pair<int, std::vector<Unit>>> nested_;  // units of nested canvases that sort themselves
  CanvasBatch batch_;
  std::unordered_map<uint32_t, ShaderProperties> material_properties_;
};

// Sets the scale factor of the canvas beside it from the screen's size.
class CanvasScaler : public UIComponent {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  float referencePixelsPerUnit = 100;
  Vector2 designResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float widthOrHeightMatch = 0;  // 0 matches the width, 1 the height; between, a blend in log scale
  float physicalDpi = 96;        // the dots per inch that ConstantPhysicalSize keeps one unit at

  // The factor for a screen of that many pixels.
  float ScaleFor(const Vector2& screen) const;
  // Sets the canvas's factor now.
  void UpdateScale();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("CanvasScaler");
    type.Base(of<UIComponent>);
    type.Saved("scaleMode", &CanvasScaler::scaleMode);
    type.Saved("scaleFactor", &CanvasScaler::scaleFactor);
    type.Saved("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    type.Saved("designResolution", &CanvasScaler::designResolution);
    type.Saved("screenMatchMode", &CanvasScaler::screenMatchMode);
    type.Saved("widthOrHeightMatch", &CanvasScaler::widthOrHeightMatch);
    type.Method("Handle", &CanvasScaler::UpdateScale);
    type.Enum("ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                            {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                            {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}});
    type.Enum("ScreenMatchMode", {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                  {"Expand", ScreenMatchMode::Expand},
                                  {"Shrink", ScreenMatchMode::Shrink}});
  }
};

// Fades, and switches off input to, everything below it at once.
class CanvasGroup : public UIComponent, public RaycastFilter {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool blocksPointer() const { return blocks_pointer_; }
  void SetBlocksPointer(bool value);
  bool ignoreOuterGroups() const { return ignore_outer_groups_; }
  void SetIgnoreOuterGroups(bool value);

  bool IsRaycastLocationValid(const Vector2& screen_point, const Camera* camera) override;

  // What the groups above an object (itself included) allow: the product of their alphas, and whether
  // input reaches it.
  static bool InteractableAt(const SceneObject& object);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("CanvasGroup");
    type.Base(of<UIComponent>);
    type.Saved("alpha", &CanvasGroup::alpha_);
    type.Saved("interactable", &CanvasGroup::interactable_);
    type.Saved("blocksPointer", &CanvasGroup::blocks_pointer_);
    type.Saved("ignoreOuterGroups", &CanvasGroup::ignore_outer_groups_);
    type.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    type.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable);
    type.Property("blocksPointer", &CanvasGroup::blocksPointer, &CanvasGroup::SetBlocksPointer);
    type.Property("ignoreOuterGroups", &CanvasGroup::ignoreOuterGroups, &CanvasGroup::SetIgnoreOuterGroups);
  }

 private:
  void Changed();
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_pointer_ = true;
  bool ignore_outer_groups_ = false;
};

}  // namespace ormo::engine
