/*
 * Defers the work that changes to a graphic cause: setters and hooks mark it and queue it, and
 * Rebuild later makes the mesh and tells the root canvas. Two links lead upwards, the nearest
 * canvas and the root canvas that lists the graphic, and dirty marks travel through the second.
 * Hooks that may change the canvas therefore run FindCanvas before marking anything. Fades bypass
 * the mesh and step the colour of the canvas renderer.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ormo::engine {

// CanvasRenderer.

void CanvasRenderer::Changed() {
  if (auto* graphic = GetComponent<Graphic>()) {
    if (Canvas* canvas = graphic->canvas()) canvas->rootCanvas()->MarkDirty();
  }
}

void CanvasRenderer::SetColor(const Color& color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void CanvasRenderer::SetAlpha(float alpha) {
  if (alpha == color_.a) return;
  color_.a = alpha;
  Changed();
}

void CanvasRenderer::SetClipRect(const Rect& rect) {
  // The flag belongs in the test: after ClearClipRect, clip_ keeps its old value, and setting that
  // same rectangle again must still turn clipping on.
  if (clipping_ && clip_ == rect) return;
  clipping_ = true;
  clip_ = rect;
  Changed();
}

void CanvasRenderer::ClearClipRect() {
  if (!clipping_) return;
  clipping_ = false;
  Changed();
}

void CanvasRenderer::SetCull(bool cull) {
  if (cull == cull_) return;
  cull_ = cull;
  Changed();
}

// Graphic.

CanvasRenderer& Graphic::canvasRenderer() {
  if (auto* renderer = GetComponent<CanvasRenderer>()) return *renderer;
  return *sceneObject().AddComponent<CanvasRenderer>();
}

Canvas* Graphic::canvas() const {
  if (canvas_ && !canvas_->destroyed()) return canvas_;
  for (const Transform* at = &transform(); at; at = at->parent())
    for (Component* component : at->sceneObject().components())
      if (auto* found = dynamic_cast<Canvas*>(component); found && found->IsActive()) return found;
  return nullptr;
}

void Graphic::FindCanvas() {
  Canvas* root = nullptr;
  if (IsActive()) {
    // Emptying the cache forces canvas() to walk the ancestors; otherwise it would hand back the
    // canvas being replaced.
    canvas_ = nullptr;
    Canvas* nearest = canvas();
    root = nearest ? nearest->rootCanvas() : nullptr;
    canvas_ = nearest;
  }
  // Graphics are listed with their root canvas, which draws them and casts rays at them.
  if (registered_root_ != root) {
    // The old root lets go before the new one takes over. An inactive graphic has a null root
    // here, so it only leaves.
    if (Canvas* old = registered_root_.get()) old->RemoveGraphic(*this);
    registered_root_ = root;
    if (root) root->AddGraphic(*this);
  }
  if (!root) canvas_ = nullptr;
  MarkCanvasDirty();
}

void Graphic::MarkCanvasDirty() {
  if (Canvas* root = registered_root_.get()) root->MarkDirty();
}

void Graphic::SetColor(const Color& color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

void Graphic::SetMaterial(Material* material) {
  if (material == material_.get()) return;
  material_ = material;
  SetMaterialDirty();
}

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
  // Set even while inactive, though only an active graphic is queued; OnEnable marks everything
  // again and queues it then. queued_ keeps several changes before a rebuild to one queue entry.
  vertices_dirty_ = true;
  if (!queued_ && IsActive()) {
    queued_ = true;
    ui_system::QueueGraphic(*this);
  }
  dirty_vertices_.Invoke();
}

void Graphic::SetMaterialDirty() { MarkCanvasDirty(); }

void Graphic::SetLayoutDirty() {
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::Rebuild() {
  queued_ = false;
  if (!vertices_dirty_ || destroyed()) return;
  // Cleared before building, so that a change made during UpdateGeometry marks and queues the
  // graphic anew instead of being wiped out.
  vertices_dirty_ = false;
  UpdateGeometry();
  if (Canvas* root = registered_root_.get()) root->MarkMeshChanged(*this);
}

void Graphic::UpdateGeometry() {
  mesh_.Clear();
  if (rectTransform().rect().width >= 0 && rectTransform().rect().height >= 0) OnPopulateMesh(mesh_);
  // Loops over a copy, since an effect may add or remove components as it runs. Effects run even
  // if a negative size left the mesh empty.
  for (Component* component : std::vector<Component*>(sceneObject().components()))
    if (auto* effect = dynamic_cast<MeshEffect*>(component); effect && !effect->destroyed())
      effect->ModifyMesh(mesh_);
}

void Graphic::OnPopulateMesh(MeshBuilder& mesh) {
  std::vector<UIVertex> quad;
  AppendQuad(quad, PixelSnappedRect(), {0, 0, 1, 1}, ByteColor::From(color_));
  mesh.AddQuads(quad);
}

Rect Graphic::PixelSnappedRect() const {
  const Rect r = rectTransform().rect();
  const Canvas* c = canvas();
  if (!c || !c->rootCanvas()->pixelPerfect || c->rootCanvas()->renderMode == RenderMode::WorldSpace) return r;
  // Whole pixels of the screen: the canvas's units times its scale.
  const float scale = c->rootCanvas()->scaleFactor();
  if (scale <= 0) return r;
  // At scale 2, an edge at 10.3 units is 20.6 pixels, rounds to 21 and comes back as 10.5 units.
  const Vector2 low = glm::round(r.min() * scale) / scale, high = glm::round(r.max() * scale) / scale;
  return Rect::MinMax(low, high);
}

std::string_view Graphic::defaultShader() const { return "UI/Default"; }

bool Graphic::Raycast(const Vector2& screen_point, const Camera* camera) {
  if (!IsActive()) return false;
  // Filters of this object and of its ancestors, up to a canvas group that ignores the groups above.
  bool groups_counted = true;
  for (Transform* at = &transform(); at; at = at->parent()) {
    SceneObject& object = at->sceneObject();
    for (Component* component : object.components()) {
      auto* filter = dynamic_cast<RaycastFilter*>(component);
      if (!filter || !component->enabled() || component->destroyed()) continue;
      if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
        // Once a group ignores outer groups, later groups are skipped, but other filters further
        // up can still refuse the point.
        if (!groups_counted) continue;
        if (!group->IsRaycastLocationValid(screen_point, camera)) return false;
        if (group->ignoreOuterGroups()) groups_counted = false;
        continue;
      }
      if (!filter->IsRaycastLocationValid(screen_point, camera)) return false;
    }
  }
  return true;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignore_time_scale, bool use_alpha) {
  CanvasRenderer& renderer = canvasRenderer();
  // Starting from the renderer's present colour lets a new fade take over from an unfinished one
  // without a jump.
  const Color from = renderer.GetColor();
  Color to = target;
  if (!use_alpha) to.a = from.a;
  // StepFade ends a fade on an inactive graphic, so the target is applied at once here.
  if (duration <= 0 || !IsActive()) {
    fading_ = false;
    renderer.SetColor(to);
    return;
  }
  fade_ = {from, to, 0, duration, ignore_time_scale, use_alpha, true};
  if (!fading_) ui_system::AddFade(*this);
  fading_ = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignore_time_scale) {
  Color target = canvasRenderer().GetColor();
  target.a = alpha;
  CrossFadeColor(target, duration, ignore_time_scale, true);
}

bool Graphic::StepFade() {
  if (!fading_ || !IsActive()) return fading_ = false;
  fade_.elapsed += fade_.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
  const float t = Progress(fade_.elapsed, fade_.duration);
  canvasRenderer().SetColor(Lerp(fade_.from, fade_.to, t));
  if (t >= 1) fading_ = false;
  return fading_;
}

void Graphic::OnEnable() {
  FindCanvas();
  SetAllDirty();
}

void Graphic::OnDisable() {
  fading_ = false;
  // Must come before registered_root_ is cleared, because the mark reaches the canvas through that
  // handle.
  MarkCanvasDirty();
  if (Canvas* root = registered_root_.get()) root->RemoveGraphic(*this);
  registered_root_ = nullptr;
  canvas_ = nullptr;
  // Called directly because SetLayoutDirty does nothing for an inactive graphic.
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnDestroy() {
  if (Canvas* root = registered_root_.get()) root->RemoveGraphic(*this);
  registered_root_ = nullptr;
}

void Graphic::OnRectSizeChanged() {
  if (!IsActive()) return;
  SetVerticesDirty();
  SetLayoutDirty();
}

// The mesh is in the graphic's own space, so a move needs new draws but no rebuild.
void Graphic::OnTransformMoved() { MarkCanvasDirty(); }

void Graphic::OnParentChanged() {
  if (!IsActive()) return;
  FindCanvas();
  SetAllDirty();
}

void Graphic::OnCanvasChanged() {
  if (!IsActive()) return;
  FindCanvas();
  // Pixel snapping depends on the root canvas's scale and mode, so the mesh is built again.
  SetVerticesDirty();
}

void Graphic::OnGroupChanged() { MarkCanvasDirty(); }

// Mesh effects.

void MeshEffect::ModifyMesh(MeshBuilder& mesh) {
  std::vector<UIVertex> stream;
  mesh.GetTriangleList(stream);
  ModifyMesh(stream);
  // Without this the rewritten triangles would be added to the old ones.
  mesh.Clear();
  mesh.AddTriangleList(stream);
}

// Effects act only during a mesh build, so switching one on or off has to ask for a new build.
void MeshEffect::OnEnable() {
  if (Graphic* target = graphic()) target->SetVerticesDirty();
}

void MeshEffect::OnDisable() {
  if (Graphic* target = graphic()) target->SetVerticesDirty();
}

}  // namespace ormo::engine
