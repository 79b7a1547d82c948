// Graphic: the base of everything a canvas draws (images, raw images, texts). A graphic builds its mesh in
// its own space from its rectangle (OnPopulateMesh), then every mesh effect on its object rewrites it
// (MeshEffect::ModifyMesh); the canvas joins the meshes of its graphics into draws.
//
// Changes do not rebuild at once: SetVerticesDirty, SetMaterialDirty and SetLayoutDirty queue the work for
// the frame's layout phase, where layouts are computed first, then meshes, then each changed canvas's draws.
// A graphic that nothing changed costs nothing in a frame.
//
// CanvasRenderer holds what the canvas applies on top of the mesh: a colour and alpha of its own (so that a
// fade does not touch the graphic's colour), rectangle clipping and culling. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/material.h"
#include "engine/math/color.h"
#include "engine/ui/mesh_builder.h"
#include "engine/ui/ui_component.h"

namespace ormo::engine {

class Camera;
class Canvas;
class GlyphFont;
class Graphic;

class CanvasRenderer : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(const Color& color);
  float GetAlpha() const { return color_.a; }
  void SetAlpha(float alpha);
  // Clips the graphic to `rect`, in the space of its root canvas, on top of any RectClip.
  void SetClipRect(const Rect& rect);
  void ClearClipRect();
  bool hasClipRect() const { return clipping_; }
  const Rect& clipRect() const { return clip_; }
  bool cull() const { return cull_; }
  void SetCull(bool cull);
  // The graphic's place in its canvas's drawing order, from the last time the canvas gathered it.
  int absoluteDepth() const { return depth_; }

  static void Describe(auto& type) {
    type.Named("CanvasRenderer");
    type.Base(of<Component>);
    type.Method("GetColor", &CanvasRenderer::GetColor,
                Says("",
                     "the colour the canvas multiplies the graphic by, white unless set; fades change this, "
                     "not the graphic's own colour"));
    type.Method("SetColor", &CanvasRenderer::SetColor,
                Says("color", "sets the colour the canvas multiplies the graphic by"));
    type.Method("GetAlpha", &CanvasRenderer::GetAlpha,
                Says("", "the opacity the canvas multiplies the graphic by"));
    type.Method("SetAlpha", &CanvasRenderer::SetAlpha,
                Says("alpha", "sets the opacity the canvas multiplies the graphic by"));
    type.Method(
        "SetClipRect", &CanvasRenderer::SetClipRect,
        Says("rect", "clips the graphic to rect, in the space of its root canvas, on top of any RectClip"));
    type.Method("ClearClipRect", &CanvasRenderer::ClearClipRect,
                Says("", "stops clipping to the rectangle SetClipRect set"));
    type.Property("hasClipRect", &CanvasRenderer::hasClipRect,
                  Says("true while SetClipRect's rectangle clips the graphic"));
    type.Property("cull", &CanvasRenderer::cull, &CanvasRenderer::SetCull,
                  Says("when true the graphic is not drawn"));
    type.Property(
        "absoluteDepth", &CanvasRenderer::absoluteDepth,
        Says(
            "the graphic's place in its canvas's drawing order when the canvas last gathered it; -1 before"));
  }

 private:
  friend class Canvas;
  void Changed();

  Color color_ = kWhite;
  Rect clip_;
  bool clipping_ = false;
  bool cull_ = false;
  int depth_ = -1;
};

// What a graphic draws with: a texture asset, a font's glyph atlas, or white.
struct GraphicTexture {
  ObjectId texture;  // a Texture asset
  GlyphFont* font = nullptr;
  bool operator==(const GraphicTexture&) const = default;
};

class Graphic : public UIComponent {
 public:
  const Color& color() const { return color_; }
  virtual void SetColor(const Color& color);
  Material* material() const { return material_.get(); }
  virtual void SetMaterial(Material* material);
  bool pointerTarget() const { return pointer_target_; }
  void SetPointerTarget(bool value) { pointer_target_ = value; }

  // The canvas above this graphic (the nearest enabled one), or null.
  Canvas* canvas() const;
  CanvasRenderer& canvasRenderer();
  // Its place in the drawing order of its root canvas: higher is drawn later, on top.
  int depth() const { return depth_; }

  virtual void SetAllDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  virtual void SetLayoutDirty();
  // Called at the end of every SetVerticesDirty, inside it; a listener may change the graphic again.
  void AddMeshChangedListener(Callback<void()> action) { dirty_vertices_.Add(std::move(action)); }
  void RemoveMeshChangedListener(const Callback<void()>& action) { dirty_vertices_.Remove(action); }
  // Builds the mesh now when it is waiting to be built.
  void Rebuild();
  const MeshBuilder& mesh() const { return mesh_; }

  // The shader used when the graphic has no material.
  virtual std::string_view defaultShader() const;
  virtual GraphicTexture mainTexture() const { return {}; }
  // For graphics that watch something outside them (a text its font's atlas): called every layout phase
  // while enabled, and marks the mesh dirty when that changed.
  virtual void CheckSources() {}

  // True when the screen point falls on this graphic as the ray casts see it: inside its rectangle and let
  // through by every raycast filter on it and its ancestors, and by the canvas groups above it.
  virtual bool Raycast(const Vector2& screen_point, const Camera* camera);
  // Resizes the rectangle to the natural size of what it shows.
  virtual void SetNativeSize() {}
  // Fades the canvas renderer's colour to `target` over `duration` seconds (of game time, or real time).
  void CrossFadeColor(const Color& target, float duration, bool ignore_time_scale, bool use_alpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignore_time_scale);

  // The rectangle snapped to whole pixels when the canvas asks for it.
  Rect PixelSnappedRect() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectSizeChanged() override;
  void OnTransformMoved() override;
  void OnParentChanged() override;
  void OnCanvasChanged() override;
  void OnGroupChanged() override;

  static void Describe(auto& type) {
    type.Named("Graphic");
    type.Base(of<UIComponent>);
    type.Saved("color", &Graphic::color_, Says("the graphic's colour, as content stores it"));
    type.Saved("material", &Graphic::material_, Says("the material it draws with, as content gives it"));
    type.Saved("pointerTarget", &Graphic::pointer_target_,
               Says("whether the pointer can hit it, as content stores it"));
    type.Property("color", &Graphic::color, &Graphic::SetColor,
                  Says("the graphic's colour, multiplied into what it draws; white unless set"));
    type.Property("material", &Graphic::material, &Graphic::SetMaterial,
                  Says("the material it draws with; nil draws with the UI's default shader"));
    type.Property(
        "pointerTarget", &Graphic::pointerTarget, &Graphic::SetPointerTarget,
        Says("whether the pointer can hit it (and so reach the controls on and above it); true unless set"));
    type.Property("canvas", &Graphic::canvas, Says("the nearest enabled canvas above the graphic, or nil"));
    type.Property("canvasRenderer", &Graphic::canvasRenderer,
                  Says("the CanvasRenderer beside it, made when first asked for"));
    type.Property("depth", &Graphic::depth,
                  Says("its place in the drawing order of its root canvas: higher is drawn later, on top"));
    type.Property("rectTransform", &Graphic::rectTransform, Says("the RectTransform of its object"));
    type.Method(
        "SetAllDirty", &Graphic::SetAllDirty,
        Says("", "asks for layout, mesh and material to be built again in this frame's layout phase"));
    type.Method("SetVerticesDirty", &Graphic::SetVerticesDirty,
                Says("", "asks for the mesh to be built again in this frame's layout phase"));
    type.Method("SetMaterialDirty", &Graphic::SetMaterialDirty,
                Says("", "asks for the material to be taken again in this frame's layout phase"));
    type.Method("SetLayoutDirty", &Graphic::SetLayoutDirty,
                Says("", "asks the layouts around it to be worked out again in this frame's layout phase"));
    type.Method(
        "SetNativeSize", &Graphic::SetNativeSize,
        Says("", "resizes the rectangle to the natural size of what it shows (an image's sprite, for one)"));
    type.Method("CrossFadeColor", &Graphic::CrossFadeColor,
                Says("color, duration, ignoreTimeScale, useAlpha",
                     "fades the canvas renderer's colour to color over duration seconds, of real time when "
                     "ignoreTimeScale is true; the alpha stays unless useAlpha is true; a duration of 0 or "
                     "less sets it at once"));
    type.Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha,
                Says("alpha, duration, ignoreTimeScale",
                     "fades the canvas renderer's opacity to alpha over duration seconds, of real time when "
                     "ignoreTimeScale is true"));
  }

  // Steps a running colour fade; the frame's layout phase calls it. Answers whether it goes on.
  bool StepFade();

 protected:
  // Fills `mesh` in the graphic's own space. The base fills the rectangle with the colour.
  virtual void OnPopulateMesh(MeshBuilder& mesh);
  // The mesh changed for a reason of the graphic's own: the canvas must draw it again.
  void MarkCanvasDirty();
  bool vertices_dirty() const { return vertices_dirty_; }

  Color color_ = kWhite;
  AssetRef<Material> material_;
  bool pointer_target_ = true;

 private:
  friend class Canvas;
  void FindCanvas();
  void UpdateGeometry();

  MeshBuilder mesh_;
  Event<> dirty_vertices_;
  Canvas* canvas_ = nullptr;        // the nearest canvas, kept up to date by the hooks above
  Handle<Canvas> registered_root_;  // the root canvas that lists it
  bool vertices_dirty_ = true;
  bool queued_ = false;
  int depth_ = -1;
  struct Fade {
    Color from, to;
    float elapsed = 0, duration = 0;
    bool unscaled = false, alpha = true, color = true;
  };
  bool fading_ = false;
  Fade fade_;
};

// A component beside a graphic that rewrites its mesh after the graphic has built it. Every effect on the
// object is asked, enabled or not; an effect that should act only while enabled checks IsActive() itself.
// Changing an effect's settings calls SetVerticesDirty on the graphic.
class MeshEffect : public UIComponent {
 public:
  // The mesh as the graphic built it; the default hands the triangle stream to the overload below.
  virtual void ModifyMesh(MeshBuilder& mesh);
  virtual void ModifyMesh(std::vector<UIVertex>& stream) { (void)stream; }
  Graphic* graphic() const { return GetComponent<Graphic>(); }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("MeshEffect");
    type.Base(of<UIComponent>);
  }
};

// Implemented by components that let a ray cast through only some points of a graphic (or its children).
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vector2& screen_point, const Camera* camera) = 0;
};

}  // namespace ormo::engine
