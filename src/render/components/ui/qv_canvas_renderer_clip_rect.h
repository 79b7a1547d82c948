// QvCanvasRendererClipRect: clips a UI element to the screen rectangle of another node, in pixels relative
// to the screen's centre, through the element's canvas renderer. The rectangle is computed when the
// component starts, and every frame when asked; otherwise the stored one is laid on again each frame. UI
// templates carry it; main thread only.
#pragma once

#include "engine/math/geometry.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ormo::render {

class QvCanvasRendererClipRect final : public engine::Component {
 public:
  engine::Handle<engine::Camera> _UICamera;  // none: the camera of "UICamera"
  engine::Handle<engine::RectTransform> m_rtClipRect;
  bool _UpdateFrame = false;  // compute the rectangle again every frame
  Rect _ClipRect{0, 0, 0, 0};

  void Start() override;
  void LateUpdate() override;

  static void Describe(auto& type) {
    type.Named("QvCanvasRendererClipRect");
    type.Base(engine::of<engine::Component>);
    type.Saved("_UICamera", &QvCanvasRendererClipRect::_UICamera,
               engine::Says("the UI camera, that of \"UICamera\" when unset"));
    type.Saved("m_rtClipRect", &QvCanvasRendererClipRect::m_rtClipRect,
               engine::Says("the node whose rectangle clips the element"));
    type.Saved("_UpdateFrame", &QvCanvasRendererClipRect::_UpdateFrame,
               engine::Says("compute the rectangle again every frame"));
    type.Saved("_ClipRect", &QvCanvasRendererClipRect::_ClipRect, engine::Says("the clipping rectangle"));
  }

 private:
  void FindCamera();
  void Refresh();

  engine::Handle<engine::CanvasRenderer> m_kCR;
};

}  // namespace ormo::render
