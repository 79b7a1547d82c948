// QvUIForProgressBar: feeds a progress fraction to its image's shader as a clip rectangle
// ("_ProgressBarClipRect": x min, y min, x max, y max, in the space of a reference rectangle), so that the
// bar shows from its left edge up to the fraction. The rectangle is computed again whenever the bar moves,
// and written with the current fraction each time, so a moved bar never stays clipped at its old place.
//
// Scripts set `percent` and the reference rectangle; main thread only.
#pragma once

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ormo::render {

class QvUIForProgressBar final : public engine::Component {
 public:
  float percent = 0;  // 0 to 1
  engine::Handle<engine::RectTransform> _RootRT;

  const Vector4& clipRect() const { return m_vec4PBRectClip; }

  void Start() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("QvUIForProgressBar");
    type.Base(engine::of<engine::Component>);
    type.Saved("percent", &QvUIForProgressBar::percent,
               engine::Says("the bar's fill, 0 to 1, which clips the effect"));
    type.Saved("_RootRT", &QvUIForProgressBar::_RootRT, engine::Says("the reference rectangle"));
    type.Field("percent", &QvUIForProgressBar::percent,
               engine::Says("the bar's fill, 0 to 1, which clips the effect"));
    type.Field("_RootRT", &QvUIForProgressBar::_RootRT, engine::Says("the reference rectangle"));
  }

 private:
  void ComputeClip();
  void Write();

  float oldPercent = -1;
  Vector4 m_vec4PBRectClip{0, 0, 0, 0};
  float width_ = 0;  // of the bar, when the clip was computed
  engine::Handle<engine::UIImage> m_imgPB;
  engine::Handle<engine::Camera> m_kUICamera;
  engine::Handle<engine::RectTransform> m_rtPB;
  Vector3 oldPosition{0, 0, 0};
  bool m_bRootRTSet = false;
  bool idle_ = true;  // no image with a material at start
};

}  // namespace ormo::render
