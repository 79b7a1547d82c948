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
    type.Saved("renderMode", &Canvas::renderMode, Says("where a root canvas is drawn, as content stores it"));
    type.Saved("worldCamera", &Canvas::worldCamera,
               Says("the camera a camera or world canvas is drawn by, as content gives it"));
    type.Saved("planeDistance", &Canvas::planeDistance,
               Says("how far in front of its camera a camera canvas stands, as content stores it"));
    type.Saved("pixelPerfect", &Canvas::pixelPerfect,
               Says("whether graphics snap to whole pixels, as content stores it"));
    type.Saved("overrideSorting", &Canvas::overrideSorting,
               Says("whether a nested canvas sorts itself, as content stores it"));
    type.Saved("sortingOrder", &Canvas::sorting_order_,
               Says("the canvas's place among canvases of its kind, as content stores it"));
    type.Saved("additionalShaderChannels", &Canvas::additionalShaderChannels,
               Says("extra vertex channels its shaders want, as content stores it"));
    type.Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode,
                  Says("where a root canvas is drawn: over the screen after every camera "
                       "(ScreenSpaceOverlay), planeDistance in front of worldCamera (ScreenSpaceCamera), or "
                       "where it stands in the world (WorldSpace)"));
    type.Property("worldCamera", &Canvas::GetWorldCamera, &Canvas::SetWorldCamera,
                  Says("the camera a ScreenSpaceCamera or WorldSpace canvas is drawn by (a world canvas with "
                       "none is drawn by every camera)"));
    type.Field("planeDistance", &Canvas::planeDistance,
               Says("how far in front of worldCamera a ScreenSpaceCamera canvas stands, 100 unless set"));
    type.Field("pixelPerfect", &Canvas::pixelPerfect,
               Says("whether the graphics of a screen canvas snap to whole pixels"));
    type.Field("additionalShaderChannels", &Canvas::additionalShaderChannels,
               Says("extra vertex channels its shaders want; kept for content, the canvas does not read it"));
    type.Property(
        "overrideSorting", &Canvas::GetOverrideSorting, &Canvas::SetOverrideSorting,
        Says("whether a nested canvas draws after its root's own graphics, by its own sortingOrder"));
    type.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder,
                  Says("canvases of one kind draw by sortingOrder, lowest first"));
    type.Property(
        "scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor,
        Says("how many screen pixels one canvas unit covers; a CanvasScaler beside the canvas sets it"));
    type.Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit,
                  &Canvas::SetReferencePixelsPerUnit,
                  Says("how many sprite pixels make one canvas unit, 100 unless set"));
    type.Property("isRootCanvas", &Canvas::isRootCanvas,
                  Says("true when no enabled canvas lies above this one"));
    type.Property("rootCanvas", &Canvas::rootCanvas,
                  Says("the topmost enabled canvas above this one, or itself"));
    type.Property("renderOrder", &Canvas::renderOrder,
                  Says("the root canvas's order among all canvases: overlay canvases after camera ones, then "
                       "by sortingOrder"));
    type.Property("pixelRect", &Canvas::pixelRect, Says("the screen's pixels that the canvas covers"));
    type.Static("UpdateCanvasesNow", &Canvas::UpdateCanvasesNow,
                Says("",
                     "runs the canvases' work of the layout phase now (layouts, meshes and draws), so that "
                     "sizes read right away are up to date"));
    type.Enum("RenderMode",
              {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
               {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
               {"WorldSpace", RenderMode::WorldSpace}},
              Says("the places a canvas is drawn"));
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
    type.Saved("scaleMode", &CanvasScaler::scaleMode,
               Says("how the scale is worked out, as content stores it"));
    type.Saved("scaleFactor", &CanvasScaler::scaleFactor,
               Says("the scale ConstantPixelSize keeps, as content stores it"));
    type.Saved("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
               Says("how many sprite pixels make one canvas unit, as content stores it"));
    type.Saved("designResolution", &CanvasScaler::designResolution,
               Says("the screen size the UI was laid out for, as content stores it"));
    type.Saved("screenMatchMode", &CanvasScaler::screenMatchMode,
               Says("how a screen of another shape is matched, as content stores it"));
    type.Saved("widthOrHeightMatch", &CanvasScaler::widthOrHeightMatch,
               Says("whether width (0) or height (1) is matched, or a blend between, as content stores it"));
    type.Method("Handle", &CanvasScaler::UpdateScale,
                Says("",
                     "sets the canvas's scale factor from the screen's size now; it also does so whenever it "
                     "is enabled and the screen changes"));
    type.Enum("ScaleMode",
              {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
               {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
               {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}},
              Says("ConstantPixelSize keeps scaleFactor, ScaleWithScreenSize scales to designResolution, "
                   "ConstantPhysicalSize keeps one unit at the same size on any screen"));
    type.Enum("ScreenMatchMode",
              {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
               {"Expand", ScreenMatchMode::Expand},
               {"Shrink", ScreenMatchMode::Shrink}},
              Says("MatchWidthOrHeight blends the two by widthOrHeightMatch, Expand fits the whole reference "
                   "inside the screen, Shrink fills the screen with it"));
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
    type.Saved("alpha", &CanvasGroup::alpha_, Says("the group's opacity, as content stores it"));
    type.Saved("interactable", &CanvasGroup::interactable_,
               Says("whether controls below take input, as content stores it"));
    type.Saved("blocksPointer", &CanvasGroup::blocks_pointer_,
               Says("whether graphics below can be hit by the pointer, as content stores it"));
    type.Saved("ignoreOuterGroups", &CanvasGroup::ignore_outer_groups_,
               Says("whether the groups above are ignored, as content stores it"));
    type.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha,
                  Says("the opacity of everything below it, from 0 to 1, multiplied with the groups above"));
    type.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable,
                  Says("when false, the controls below it take no input and show as not interactable"));
    type.Property("blocksPointer", &CanvasGroup::blocksPointer, &CanvasGroup::SetBlocksPointer,
                  Says("when false, the pointer passes through every graphic below it"));
    type.Property("ignoreOuterGroups", &CanvasGroup::ignoreOuterGroups, &CanvasGroup::SetIgnoreOuterGroups,
                  Says("when true, the groups above this one are not taken into account"));
  }

 private:
  void Changed();
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_pointer_ = true;
  bool ignore_outer_groups_ = false;
};

}  // namespace ormo::engine
