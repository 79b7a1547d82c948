/*
 * Keeps the registry of canvases, scalers and graphics that wait for work, and turns the graphics
 * under a root canvas into one list of vertices, indices and draw units. In the layout phase
 * UpdateCanvases steps fades, sets scales, places root canvases, runs layouts, rebuilds queued
 * graphics and then refreshes the root canvases. A refresh either patches changed meshes in place
 * or gathers the whole tree again, depending on the canvas's dirty flag and on whether the patch
 * succeeds. The camera hooks draw later from what the refresh left, and Draw uploads geometry only
 * when a stale flag says it changed. The steps depend on their order: placement divides by the
 * scale, and meshes are built after the layouts.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/shader.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_resources.h"
#include "engine/scene/world.h"
#include "engine/text/glyph_font.h"
#include "engine/ui/mask.h"
#include "engine/ui/rebuild_queues.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ormo::engine {
namespace {

// Canvases, scalers and watched graphics are raw pointers, so they must be removed before they are
// destroyed. The queue and the fades hold handles instead, which may outlast their graphics and
// are tested when they are read.
struct System {
  bool installed = false;
  std::vector<Canvas*> canvases;
  std::vector<CanvasScaler*> scalers;
  std::vector<Handle<Graphic>> queue;
  std::vector<Graphic*> watched;
  std::vector<Handle<Graphic>> fades;
  // Storage kept from frame to frame, so that an unchanged canvas allocates nothing.
  std::vector<Handle<Graphic>> rebuilding;
  std::vector<Canvas*> canvases_now, roots_for_camera, roots_over_screen;
  std::vector<CanvasScaler*> scalers_now;
  // The starting value is the largest possible count, so the first update finds a difference and
  // asks the watched texts.
  uint64_t checked_clears = ~uint64_t(0);  // font atlas clearings when the texts last asked their fonts
  size_t checked_watched = 0;              // texts watched then
};

Global<System> ui;

// Root canvases of the given kinds, in drawing order: by sorting order, equal ones as they were added.
const std::vector<Canvas*>& RootsInOrder(std::vector<Canvas*>& roots, bool (*take)(const Canvas&)) {
  // Fills the caller's vector, whose storage is kept between frames. The result is a reference to
  // that vector and holds only until the next call with it.
  roots.clear();
  for (Canvas* canvas : ui->canvases)
    if (canvas->isRootCanvas() && take(*canvas)) roots.push_back(canvas);
  // An insertion sort: stable, few canvases, and no buffer to allocate.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j]->sortingOrder() < roots[j - 1]->sortingOrder(); --j)
      std::swap(roots[j], roots[j - 1]);
  return roots;
}

// A camera canvas whose camera is unset or gone counts as an overlay. DrawForCamera takes the
// canvases that fail this test and DrawOverScreen those that pass it, so a root canvas belongs to
// one of the two passes.
bool OverScreen(const Canvas& canvas) {
  return canvas.renderMode == RenderMode::ScreenSpaceOverlay ||
         (canvas.renderMode == RenderMode::ScreenSpaceCamera && !canvas.worldCamera);
}

void DrawForCamera(Camera& camera, DrawContext* draw) {
  if (!draw) return;
  const Handle<Camera> self(&camera);
  for (Canvas* canvas : RootsInOrder(ui->roots_for_camera, [](const Canvas& c) { return !OverScreen(c); })) {
    Camera* shown_by = canvas->worldCamera.get();
    // With a worldCamera set, only that camera draws the canvas. With none, only a world canvas
    // passes, and it is then drawn for whichever camera calls, subject to the layer test below.
    if (shown_by ? shown_by != &camera : canvas->renderMode != RenderMode::WorldSpace) continue;
    // The canvas object's own layer decides for the whole tree; the layers of the graphics below
    // it are not looked at.
    if ((camera.cullingMask & (1 << canvas->sceneObject().layer())) == 0) continue;
    canvas->Draw(*draw);
  }
}

void DrawOverScreen(DrawContext* draw) {
  if (!draw) return;
  for (Canvas* canvas : RootsInOrder(ui->roots_over_screen, &OverScreen)) canvas->Draw(*draw);
}

}  // namespace

namespace ui_system {

// Called from the Add functions and from QueueGraphic, so the first user of the UI hooks it into
// the frame. The flag keeps the handlers from being added twice, which would run the layout work
// and draw the canvases twice.
void Install() {
  System& s = *ui;
  if (s.installed) return;
  s.installed = true;
  World::AddPhaseHandler(Phase::kLayout, [] { UpdateCanvases(); });
  Camera::AddLateDrawHook(&DrawForCamera);
  Camera::AddOverlayHook(&DrawOverScreen);
}

void AddCanvas(Canvas& canvas) {
  Install();
  ui->canvases.push_back(&canvas);
}
// Erasing keeps the order of the rest, and that order settles which of two canvases with equal
// sortingOrder draws first.
void RemoveCanvas(Canvas& canvas) { std::erase(ui->canvases, &canvas); }
void AddScaler(CanvasScaler& scaler) {
  Install();
  ui->scalers.push_back(&scaler);
}
void RemoveScaler(CanvasScaler& scaler) { std::erase(ui->scalers, &scaler); }
void QueueGraphic(Graphic& graphic) {
  Install();
  ui->queue.emplace_back(&graphic);
}
void AddWatched(Graphic& graphic) {
  Install();
  ui->watched.push_back(&graphic);
}
void RemoveWatched(Graphic& graphic) { std::erase(ui->watched, &graphic); }
void AddFade(Graphic& graphic) {
  Install();
  ui->fades.emplace_back(&graphic);
}

void UpdateCanvases() {
  System& s = *ui;
  for (size_t i = 0; i < s.fades.size();) {
    Graphic* graphic = s.fades[i].get();
    if (graphic && graphic->StepFade()) {
      ++i;
    } else {
      // The last fade takes the place of the finished or vanished one, and i stays where it is so
      // that the moved one is stepped in this same pass.
      s.fades[i] = s.fades.back();
      s.fades.pop_back();
    }
  }
  // Scalers and canvases may come and go while they run: each walk is over a copy.
  s.scalers_now = s.scalers;
  for (CanvasScaler* scaler : s.scalers_now) Guard("canvas scaler", [&] { scaler->UpdateScale(); });
  s.canvases_now = s.canvases;
  // Placement comes after the scalers because Place divides the pixel size by the scale factor
  // they have just set.
  for (Canvas* canvas : s.canvases_now)
    if (canvas->isRootCanvas()) canvas->Place();
  RunLayouts();
  // A text laid out after another may have filled its font's atlas, which is emptied and refilled: the
  // texts laid out before are asked again, a few times at most.
  for (int round = 0; round < 4; ++round) {
    // Only a cleared atlas (or a text watched since) makes a text ask its font again.
    if (GlyphFont::clearCount() != s.checked_clears || s.watched.size() != s.checked_watched) {
      // The counts are stored before the texts are asked, so if asking clears an atlas again, the
      // next round sees a new count and asks once more.
      s.checked_clears = GlyphFont::clearCount();
      s.checked_watched = s.watched.size();
      for (Graphic* graphic : s.watched) graphic->CheckSources();
    }
    if (s.queue.empty()) break;
    s.rebuilding.clear();
    // Swapping empties the queue before the rebuilds run, so graphics queued by a rebuild are not
    // added to the list being walked. They wait for the next round, and what is still queued after
    // the fourth stays for the next update.
    s.rebuilding.swap(s.queue);
    for (const Handle<Graphic>& graphic : s.rebuilding)
      if (Graphic* alive = graphic.get()) Guard("graphic", [&] { alive->Rebuild(); });
  }
  // The list is copied again because the layouts and rebuilds above may have added or removed
  // canvases since the first copy.
  s.canvases_now = s.canvases;
  for (Canvas* canvas : s.canvases_now)
    if (canvas->isRootCanvas()) canvas->Refresh();
}

}  // namespace ui_system

// Entries are null for queued graphics that are gone, and a graphic queued twice appears twice.
std::vector<Graphic*> PendingGraphicRebuilds() {
  std::vector<Graphic*> pending;
  for (const Handle<Graphic>& graphic : ui->queue) pending.push_back(graphic.get());
  return pending;
}

// Canvas.

void Canvas::OnEnable() {
  ui_system::AddCanvas(*this);
  dirty_ = true;
  TellHierarchyChanged();
}

// The canvas leaves the list first, then the components below it are told. If a canvas lies above,
// rootCanvas finds it and marks it dirty, so that it gathers without this one's effect.
void Canvas::OnDisable() {
  ui_system::RemoveCanvas(*this);
  TellHierarchyChanged();
}

void Canvas::OnParentChanged() { TellHierarchyChanged(); }

// Tells the components below, except this canvas itself, that their canvas changed, then has the
// root gather again. Callers must change their state first, since listeners may read it while they
// are told.
void Canvas::TellHierarchyChanged() {
  UIComponent::TellBelow(sceneObject(), [this](UIComponent& listener) {
    if (&listener != this) listener.OnCanvasChanged();
  });
  if (Canvas* root = rootCanvas()) root->MarkDirty();
}

// Writing the public renderMode field directly skips this notice, so code that switches modes at
// run time goes through here.
void Canvas::SetRenderMode(RenderMode mode) {
  if (mode == renderMode) return;
  renderMode = mode;
  TellHierarchyChanged();
}

// Nothing is marked dirty: the camera is read afresh by Place and by the draw hooks, and gathered
// vertices are in the canvas's own space.
void Canvas::SetWorldCamera(Camera* camera) { worldCamera = camera; }

void Canvas::SetSortingOrder(int order) {
  if (order == sorting_order_) return;
  sorting_order_ = order;
  // The order of a nested canvas is baked into the root's units by Gather, hence the mark. Root
  // canvases among themselves are sorted again at each draw.
  if (Canvas* root = rootCanvas()) root->MarkDirty();
}

void Canvas::SetOverrideSorting(bool value) {
  if (value == overrideSorting) return;
  overrideSorting = value;
  if (Canvas* root = rootCanvas()) root->MarkDirty();
}

void Canvas::SetScaleFactor(float factor) {
  // The floor keeps the factor above zero, because Place divides by it. The comparison comes after
  // it, so asking for 0 twice changes the canvas only once.
  factor = std::max(factor, 1e-4f);
  if (factor == scale_factor_) return;
  scale_factor_ = factor;
  // Texts lay their glyphs out at the canvas's pixel size.
  TellHierarchyChanged();
}

// The walk starts at the parent, so neither this canvas's own active state nor another canvas on
// the same object matters.
bool Canvas::isRootCanvas() const {
  for (const Transform* at = transform().parent(); at; at = at->parent())
    for (Component* component : at->sceneObject().components())
      if (auto* canvas = dynamic_cast<Canvas*>(component); canvas && canvas->IsActive()) return false;
  return true;
}

// The walk goes on to the top and the last match wins: for C under B under A, all active, C's root
// is A. With no active canvas above, the result is this canvas, even when it is disabled itself.
Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const Transform* at = transform().parent(); at; at = at->parent())
    for (Component* component : at->sceneObject().components())
      if (auto* canvas = dynamic_cast<Canvas*>(component); canvas && canvas->IsActive()) root = canvas;
  return const_cast<Canvas*>(root);
}

// The root's settings decide, whatever a nested canvas has. A camera canvas without a camera gives
// null, in line with OverScreen, while a world canvas without one falls back to the main camera.
Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* camera = root->worldCamera.get()) return camera;
  return root->renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

// A world canvas gets the whole screen here, although it may have an event camera.
Rect Canvas::pixelRect() const {
  if (const Camera* camera = eventCamera(); camera && renderMode == RenderMode::ScreenSpaceCamera)
    return camera->pixelRect();
  return {0, 0, float(Screen::width()), float(Screen::height())};
}

// Gives a position in drawing order counted from 0. A camera canvas with order 5 comes before an
// overlay with order 1, so they get 0 and 1. When the root is not in the list, as when it is
// disabled, the result is the number of root canvases.
int Canvas::renderOrder() const {
  const Canvas* root = rootCanvas();
  std::vector<Canvas*> all;
  for (Canvas* canvas : ui->canvases)
    if (canvas->isRootCanvas()) all.push_back(canvas);
  std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
    const bool over_a = OverScreen(*a), over_b = OverScreen(*b);
    // When just one of the two is over the screen, a goes first exactly when b is that one.
    if (over_a != over_b) return over_b;
    return a->sortingOrder() < b->sortingOrder();
  });
  return int(std::find(all.begin(), all.end(), root) - all.begin());
}

void Canvas::AddGraphic(Graphic& graphic) {
  graphics_.push_back(&graphic);
  dirty_ = true;
}

void Canvas::RemoveGraphic(Graphic& graphic) {
  auto found = std::find(graphics_.begin(), graphics_.end(), &graphic);
  if (found == graphics_.end()) return;
  *found = graphics_.back();
  // The last graphic fills the gap, which is why graphics() promises no order. Drawing order comes
  // from the scene tree in GatherNode, so the swap does not affect it. A graphic that was not
  // added is ignored.
  graphics_.pop_back();
  dirty_ = true;
}

void Canvas::UpdateCanvasesNow() { ui_system::UpdateCanvases(); }

// Placement of root canvases.

namespace {

// Place runs at each update for root canvases, so values that already match are not written again.
void SetIfDifferent(Transform& transform, const Vector3& scale, const Quaternion& rotation) {
  if (transform.localScale() != scale) transform.SetLocalScale(scale);
  if (transform.localRotation() != rotation) transform.SetLocalRotation(rotation);
}

}  // namespace

void Canvas::Place() {
  if (renderMode == RenderMode::WorldSpace) return;
  RectTransform& rect = rectTransform();
  const float scale = scale_factor_;
  Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
  const Rect pixels =
      camera ? camera->pixelRect() : Rect{0, 0, float(Screen::width()), float(Screen::height())};
  // A 1920 by 1080 screen at scale 2 gives a canvas of 960 by 540 units.
  const Vector2 size = pixels.size() / scale;
  // Both anchors sit at one point, so sizeDelta is the size itself, and the centred pivot lets the
  // position below be the centre of the pixels.
  if (rect.anchorMin() != Vector2(0) || rect.anchorMax() != Vector2(0) || rect.pivot() != Vector2(0.5f) ||
      rect.sizeDelta() != size)
    rect.SetPlacement(Vector2(0), Vector2(0), rect.anchoredPosition(), size, Vector2(0.5f));
  if (!camera) {
    // One unit is one pixel over scale; screen points are pixels from the lower left corner.
    SetIfDifferent(rect, Vector3(scale, scale, 1), Quaternion(1, 0, 0, 0));
    const Vector3 at(pixels.center(), 0);
    if (rect.parent() ? rect.position() != at : rect.localPosition() != at) rect.SetPosition(at);
    return;
  }
  // The plane is held between the near and far planes, so that a planeDistance beyond them does
  // not put the canvas out of the camera's sight.
  const float distance = std::clamp(planeDistance, camera->nearClipPlane, camera->farClipPlane);
  // The height of the view at that distance. With a field of view of 60 degrees and a distance of
  // 100 it is 2 * 100 * tan(30°), about 115.5 world units; for an orthographic camera the distance
  // plays no part.
  const float world_height = camera->orthographic
                                 ? 2 * camera->orthographicSize
                                 : 2 * distance * std::tan(camera->fieldOfView * 0.5f * kDegToRad);
  // The world size of one canvas unit. For 1080 pixels, scale 2 and a view 115.5 high it is about
  // 0.214, and the canvas's 540 units then fill the 115.5 exactly. The lower bound of one pixel
  // avoids dividing by zero.
  const float unit = world_height / std::max(pixels.height, 1.f) * scale;
  const Transform& eye = camera->transform();
  const Vector3 at = eye.position() + eye.forward() * distance;
  if (rect.rotation() != eye.rotation()) rect.SetRotation(eye.rotation());
  if (rect.lossyScale() != Vector3(unit, unit, unit))
    SetIfDifferent(rect, Vector3(unit), rect.localRotation());
  // An approximate test, since a position worked out through the transforms may differ from the
  // wanted one by rounding alone.
  if (!Approximately(rect.position(), at)) rect.SetPosition(at);
}

// Gathering the graphics into draws.

bool Canvas::Unit::Joins(const Unit& other) const {
  // Two units merge only when they share all draw state and the other's indices start where this
  // one's end, so one range covers both. Units that write or clear a mask stay separate, because
  // their place between the other draws matters.
  return stencil_op == CanvasDrawState::Stencil::None && other.stencil_op == CanvasDrawState::Stencil::None &&
         texture == other.texture && material == other.material && shader == other.shader &&
         clip == other.clip && stencil_depth == other.stencil_depth &&
         first_index + index_count == other.first_index;
}

// What a node passes down to its children. GatherNode works on copies, so alpha, clip and stencil
// changes stay within a subtree, while units and depth point to storage that the copies share.
struct Canvas::GatherState {
  Matrix4x4 world_to_canvas{1};
  float alpha = 1;
  std::optional<Rect> clip;
  uint8_t stencil = 0;
  std::vector<Unit>* units = nullptr;
  int* depth = nullptr;
};

namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  // Rectangles that do not meet give an empty one instead of a negative size: spans 0 to 10 and 20
  // to 30 give low 20 and high 10, and high is then raised to 20.
  const Vector2 low = glm::max(a->min(), b.min()), high = glm::min(a->max(), b.max());
  return Rect::MinMax(low, glm::max(low, high));
}

}  // namespace

// Appends the graphic's mesh to the shared vertices and indices, moved into the root canvas's
// space and tinted, and adds a unit or extends the last one. A graphic that masks comes through
// here up to three times in one gather.
void Canvas::AddMesh(const Graphic& graphic, const GatherState& state, CanvasDrawState::Stencil op,
                     uint8_t depth) {
  const MeshBuilder& mesh = graphic.mesh();
  if (mesh.indices().empty() && op == CanvasDrawState::Stencil::None) return;
  const Matrix4x4 to_canvas = state.world_to_canvas * graphic.transform().localToWorldMatrix();
  const auto* renderer = graphic.GetComponent<CanvasRenderer>();
  std::optional<Rect> clip = state.clip;
  if (renderer && renderer->hasClipRect()) clip = Intersect(clip, renderer->clipRect());
  Color tint = renderer ? renderer->GetColor() : kWhite;
  tint.a *= state.alpha;
  const bool plain_tint = tint == kWhite;

  const auto base = uint32_t(vertices_.size());
  // The bounds start inside out, so the first vertex sets both.
  Vector2 low(1e30f), high(-1e30f);
  for (UIVertex v : mesh.vertices()) {
    v.position = MultiplyPoint(to_canvas, v.position);
    if (!plain_tint) v.color = ByteColor::From(v.color.ToColor() * tint);
    low = glm::min(low, Vector2(v.position));
    high = glm::max(high, Vector2(v.position));
    vertices_.push_back(v);
  }
  // Wholly outside its clip rectangle: not drawn (the stencil steps of masks always are).
  if (op == CanvasDrawState::Stencil::None && clip &&
      (high.x < clip->x || low.x > clip->x + clip->width || high.y < clip->y ||
       low.y > clip->y + clip->height)) {
    // Takes back the vertices just added. As no Placed entry is made, a later Patch of this
    // graphic fails and causes a gather, which is how it reappears after moving back into its clip
    // rectangle.
    vertices_.resize(base);
    return;
  }
  // Recorded before the indices are appended, so indices_.size() is still the position of the
  // mesh's first index. Patch relies on these ranges until the next gather.
  placed_.push_back({&graphic, base, uint32_t(mesh.vertices().size()), uint32_t(indices_.size()),
                     uint32_t(mesh.indices().size()), state.alpha, clip});
  Unit unit;
  unit.texture = graphic.mainTexture();
  unit.material = graphic.material();
  unit.shader = graphic.defaultShader();
  unit.clip = clip;
  unit.stencil_depth = depth;
  unit.stencil_op = op;
  unit.first_index = int(indices_.size());
  // Mesh indices count from the mesh's own first vertex: with base 4, the triangle 0, 1, 2 becomes
  // 4, 5, 6.
  for (uint32_t index : mesh.indices()) indices_.push_back(base + index);
  unit.index_count = int(indices_.size()) - unit.first_index;
  std::vector<Unit>& units = *state.units;
  // Only the last unit is tried, since joining an earlier one would change the drawing order.
  if (!units.empty() && units.back().Joins(unit))
    units.back().index_count += unit.index_count;
  else
    units.push_back(unit);
}

// Walks the tree depth first, a node's graphic before its children, so that children draw over
// their parents. An inactive node drops its whole subtree.
void Canvas::GatherNode(SceneObject& node, GatherState& parent_state, bool taken) {
  if (!node.activeInHierarchy()) return;
  GatherState state = parent_state;
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  for (Component* component : node.components()) {
    if (!component->isActiveAndEnabled()) continue;
    if (auto* group = dynamic_cast<CanvasGroup*>(component))
      state.alpha = group->ignoreOuterGroups() ? group->alpha() : state.alpha * group->alpha();
    else if (auto* rect_mask = dynamic_cast<RectClip*>(component))
      state.clip = Intersect(state.clip, rect_mask->CanvasRect(state.world_to_canvas));
    else if (auto* nested = dynamic_cast<Canvas*>(component); nested && !taken && nested->overrideSorting) {
      // A canvas that sorts itself: its graphics go to a list of their own, drawn after the root's.
      std::vector<Unit> units;
      // Only the units go to a separate list. Vertices and indices still go to the canvas's shared
      // arrays, so the units' index positions stay right when Gather appends them later.
      state.units = &units;
      GatherNode(node, state, true);
      nested_.emplace_back(nested->sortingOrder(), std::move(units));
      // The call above has covered this node and its children, so going on would draw them twice.
      return;
    } else if (!graphic) {
      // The first enabled graphic on the node is the one drawn.
      if (auto* g = dynamic_cast<Graphic*>(component)) graphic = g;
    }
    if (auto* m = dynamic_cast<Mask*>(component)) mask = m;
  }
  if (graphic) {
    // Brings the mesh up to date before AddMesh reads it, for a graphic whose queued rebuild has
    // not run.
    graphic->Rebuild();
    // Depth counts graphics in drawing order. Culled ones get a number too, so culling does not
    // shift the others.
    graphic->depth_ = (*state.depth)++;
    if (auto* renderer = graphic->GetComponent<CanvasRenderer>()) renderer->depth_ = graphic->depth_;
  }
  const bool masking = graphic && mask && mask->MaskEnabled();
  if (graphic &&
      !(graphic->GetComponent<CanvasRenderer>() && graphic->GetComponent<CanvasRenderer>()->cull())) {
    if (masking) {
      // From depth 0, the mask shape is written at 0, the graphic itself is drawn at 1 if it is to
      // show, the children are gathered with 1, and the shape is cleared at 0 after them. Clearing
      // any earlier would take the mask away from the children.
      AddMesh(*graphic, state, CanvasDrawState::Stencil::WriteMask, state.stencil);
      if (mask->drawMask())
        AddMesh(*graphic, state, CanvasDrawState::Stencil::None, uint8_t(state.stencil + 1));
    } else {
      AddMesh(*graphic, state, CanvasDrawState::Stencil::None, state.stencil);
    }
  }
  GatherState inner = state;
  if (masking) inner.stencil = uint8_t(state.stencil + 1);
  for (Transform* child : node.transform().children()) GatherNode(child->sceneObject(), inner, false);
  if (masking) AddMesh(*graphic, state, CanvasDrawState::Stencil::ClearMask, state.stencil);
}

void Canvas::Gather() {
  // Reset before the walk, so that a change marked during it leaves the canvas dirty for the next
  // refresh.
  dirty_ = false;
  ++gather_count_;
  units_.clear();
  vertices_.clear();
  indices_.clear();
  nested_.clear();
  placed_.clear();
  changed_.clear();
  placed_by_graphic_.clear();
  gathering_ = true;
  // The destructor resets the flag even when an exception leaves the gather. Were it left set,
  // MarkMeshChanged would ignore later changes.
  struct Done {
    bool& gathering;
    ~Done() { gathering = false; }
  } done{gathering_};
  GatherState state;
  state.world_to_canvas = transform().worldToLocalMatrix();
  state.units = &units_;
  int depth = 0;
  state.depth = &depth;
  // The root passes taken as true, so its own overrideSorting does not send it to the nested list.
  GatherNode(sceneObject(), state, true);
  std::stable_sort(nested_.begin(), nested_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Appending puts the nested canvases after the root's own graphics, lowest order first, with
  // equal ones in the order they were gathered.
  for (auto& [order, units] : nested_) units_.insert(units_.end(), units.begin(), units.end());
  placed_by_graphic_.clear();
  for (uint32_t i = 0; i < placed_.size(); ++i) placed_by_graphic_.emplace_back(placed_[i].graphic, i);
  // Sorted by graphic, then by place, which the binary search in Patch needs. A masking graphic
  // has several entries side by side.
  std::sort(placed_by_graphic_.begin(), placed_by_graphic_.end());
  batch_stale_ = true;
}

void Canvas::MarkMeshChanged(Graphic& graphic) {
  if (gathering_) return;  // the gather takes the new mesh itself
  // A graphic may be listed more than once; patching it again just writes the same vertices.
  changed_.emplace_back(&graphic);
}

void Canvas::Refresh() {
  if (!dirty_) {
    for (const Handle<Graphic>& graphic : changed_) {
      if (!graphic) continue;  // gone: its removal marked the canvas dirty
      if (!Patch(*graphic)) {
        dirty_ = true;
        break;
      }
    }
    changed_.clear();
  }
  // Also reached when a patch failed above. Vertices that were half overwritten then do no harm,
  // because the gather starts from empty arrays.
  if (dirty_) Gather();
}

// Rewrites all the places a graphic holds. Alpha and clip are those stored by the last gather, so
// a change to either needs a gather, not a patch.
bool Canvas::Patch(const Graphic& graphic) {
  const MeshBuilder& mesh = graphic.mesh();
  const auto [first, last] = std::equal_range(placed_by_graphic_.begin(), placed_by_graphic_.end(),
                                              std::pair<const Graphic*, uint32_t>(&graphic, 0),
                                              [](const auto& a, const auto& b) { return a.first < b.first; });
  const bool found = first != last;
  for (auto entry = first; entry != last; ++entry) {
    const Placed& placed = placed_[entry->second];
    if (mesh.vertices().size() != placed.vertex_count || mesh.indices().size() != placed.index_count)
      return false;
    // Equal counts are not enough: the batch keeps its indices, so the mesh must still connect its
    // vertices the same way.
    for (uint32_t i = 0; i < placed.index_count; ++i)
      if (indices_[placed.first_index + i] != placed.first_vertex + mesh.indices()[i]) return false;
    const Matrix4x4 to_canvas = transform().worldToLocalMatrix() * graphic.transform().localToWorldMatrix();
    const auto* renderer = graphic.GetComponent<CanvasRenderer>();
    Color tint = renderer ? renderer->GetColor() : kWhite;
    tint.a *= placed.alpha;
    const bool plain_tint = tint == kWhite;
    Vector2 low(1e30f), high(-1e30f);
    UIVertex* out = vertices_.data() + placed.first_vertex;
    for (UIVertex v : mesh.vertices()) {
      v.position = MultiplyPoint(to_canvas, v.position);
      if (!plain_tint) v.color = ByteColor::From(v.color.ToColor() * tint);
      low = glm::min(low, Vector2(v.position));
      high = glm::max(high, Vector2(v.position));
      *out++ = v;
    }
    const std::optional<Rect>& clip = placed.clip;
    if (clip && (high.x < clip->x || low.x > clip->x + clip->width || high.y < clip->y ||
                 low.y > clip->y + clip->height))
      return false;
  }
  vertices_stale_ = vertices_stale_ || found;
  // False when the graphic has no place, as when it was culled or clipped away at the last gather,
  // and the caller then gathers.
  return found;
}

void Canvas::Draw(DrawContext& draw) {
  // With a stale batch this upload is skipped, because SetGeometry below sends the vertices along
  // with everything else.
  if (!batch_stale_ && vertices_stale_) batch_.SetVertices(vertices_);
  vertices_stale_ = false;
  if (batch_stale_) {
    batch_.Begin();
    batch_.SetGeometry(vertices_, indices_);
    for (const Unit& unit : units_) {
      CanvasDrawState state;
      Shader* shader = unit.material ? unit.material->shader.get() : nullptr;
      // A material's shader goes before the graphic's default one, which is looked up by name.
      state.shader = shader ? &GpuResources::ShaderOf(*shader) : GpuResources::Builtin(unit.shader);
      // Elements of an unordered_map keep their address as it grows, so this pointer stays good
      // when later units add materials. The values behind it are filled in by the loop below,
      // before the batch is drawn.
      if (unit.material) state.material = &material_properties_[unit.material->id().index];
      if (auto* texture = static_cast<Texture*>(Object::Find(unit.texture.texture)))
        state.texture = &GpuResources::TextureOf(*texture);
      else
        state.font = unit.texture.font;
      state.clip = unit.clip;
      state.stencil_depth = unit.stencil_depth;
      state.stencil_op = unit.stencil_op;
      batch_.AddRange(state, unit.first_index, unit.index_count);
    }
    batch_.End();
    batch_stale_ = false;
  }
  // Materials may change any frame: their values are read again at every draw.
  for (const Unit& unit : units_) {
    if (!unit.material) continue;
    ShaderProperties& values = material_properties_[unit.material->id().index];
    // Cleared first, so that a value since removed from the material does not linger.
    values.Clear();
    for (const auto& [name, value] : unit.material->floats) values.Set(name, value);
    for (const auto& [name, value] : unit.material->colors) values.Set(name, value);
    for (const auto& [name, value] : unit.material->vectors) values.Set(name, value);
    for (const auto& [name, slot] : unit.material->textures)
      if (Texture* texture = slot.texture.get()) values.Set(name, &GpuResources::TextureOf(*texture));
  }
  // Vertices are in the canvas's own space, so moving the whole canvas changes only this matrix
  // and needs no gather.
  batch_.Draw(draw, transform().localToWorldMatrix());
}

// CanvasScaler.

float CanvasScaler::ScaleFor(const Vector2& screen) const {
  switch (scaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ConstantPhysicalSize:
      return Screen::dpi() / std::max(physicalDpi, 1.f);
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  // Both sizes are held to at least 1, which avoids a division by zero here and the logarithm of
  // zero below.
  const Vector2 reference = glm::max(designResolution, Vector2(1));
  const Vector2 ratio = glm::max(screen, Vector2(1)) / reference;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blended in log scale, so that half way between twice and half as wide gives 1.
      const float w = std::log2(ratio.x), h = std::log2(ratio.y);
      // A 1600 by 900 screen with a design of 800 by 600 has ratios 2 and 1.5. A match of 0 gives
      // 2, 1 gives 1.5, and 0.5 gives the square root of 2 * 1.5, about 1.73.
      return std::exp2(LerpUnclamped(w, h, Clamp01(widthOrHeightMatch)));
    }
    case ScreenMatchMode::Expand:
      // With the same ratios the smaller, 1.5, makes the canvas about 1067 by 600 units, so the
      // whole design fits. Shrink takes 2 and gets 800 by 450, so part of the design's height is
      // lost.
      return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink:
      return std::max(ratio.x, ratio.y);
  }
  return 1;
}

void CanvasScaler::UpdateScale() {
  auto* canvas = GetComponent<Canvas>();
  // Nested and world canvases keep the scale they have, since Place does not size them to the
  // screen either.
  if (!canvas || !canvas->isRootCanvas() || canvas->renderMode == RenderMode::WorldSpace) return;
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
  canvas->SetScaleFactor(ScaleFor(canvas->pixelRect().size()));
}

void CanvasScaler::OnEnable() {
  ui_system::AddScaler(*this);
  // Sets the scale at once, so that it is right before the next layout phase.
  UpdateScale();
}

void CanvasScaler::OnDisable() {
  ui_system::RemoveScaler(*this);
  if (auto* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1);
}

// CanvasGroup.

void CanvasGroup::Changed() {
  UIComponent::TellBelow(sceneObject(), [](UIComponent& listener) { listener.OnGroupChanged(); });
}

void CanvasGroup::SetAlpha(float alpha) {
  alpha = Clamp01(alpha);
  // Compared after clamping, so setting 1.5 on a group already at 1 tells no one.
  if (alpha == alpha_) return;
  alpha_ = alpha;
  Changed();
}
void CanvasGroup::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  Changed();
}
void CanvasGroup::SetBlocksPointer(bool value) {
  if (value == blocks_pointer_) return;
  blocks_pointer_ = value;
  Changed();
}
void CanvasGroup::SetIgnoreOuterGroups(bool value) {
  if (value == ignore_outer_groups_) return;
  ignore_outer_groups_ = value;
  Changed();
}

bool CanvasGroup::IsRaycastLocationValid(const Vector2&, const Camera*) { return blocks_pointer_; }

// Enabling or disabling counts as a change for everything below, because disabled groups are
// skipped by GatherNode and InteractableAt.
void CanvasGroup::OnEnable() { Changed(); }
void CanvasGroup::OnDisable() { Changed(); }

bool CanvasGroup::InteractableAt(const SceneObject& object) {
  for (const Transform* at = &object.transform(); at; at = at->parent())
    for (Component* component : at->sceneObject().components())
      if (auto* group = dynamic_cast<CanvasGroup*>(component); group && group->IsActive()) {
        // Tested before ignoreOuterGroups, so a group that ignores the outer ones can still switch
        // off its own controls. If it allows input, the walk ends there and a blocking group
        // further up has no say.
        if (!group->interactable()) return false;
        if (group->ignoreOuterGroups()) return true;
      }
  return true;
}

}  // namespace ormo::engine
