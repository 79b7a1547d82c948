// QvUVAnimation: plays a sprite sheet, or scrolls a texture, on its own renderer by writing the main
// texture's scale and offset ("_MainTex_ST") into the renderer's property block. With more than one column
// or row it steps through the sheet's cells at a frame rate, once or in a loop; otherwise it scrolls the
// texture along x, or along both axes. A start delay hides the renderer until it has passed.
//
// The property block is the one a billboard above keeps for this renderer when there is one, so that both
// effects show together. Counts below 1 count as 1. Effect templates carry it; main thread only.
#pragma once

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "render/components/renderer/qv_billboard.h"

namespace ormo::render {

class QvUVAnimation final : public engine::Component {
 public:
  enum PLAY_MODE : int32_t { ONCE = 0, LOOP = 1 };

  PLAY_MODE _PlayMode = ONCE;
  int32_t _XUnitNum = 1;  // columns
  int32_t _YUnitNum = 1;  // rows
  int32_t _StartFrameIndex = 0;
  int32_t _FrameCount = 3;
  float _Delay = 0;  // seconds before the first frame shows
  float _FramePerSecond = 10;
  float _OffsetPerSecond = 1;        // texture widths a second along x, from -1
  Vector2 _OffsetPerSecondUV{0, 0};  // texture sizes a second along both axes
  bool _RefreshParamsPerFrame = false;

  engine::MaterialPropertyBlock mpb() const;
  const SharedPropertyBlock& sharedBlock() const { return m_kMPB; }
  // Takes the sheet's layout and frame rate again.
  void RefreshParams();
  // Clears the renderer's block and lets go of renderer and block.
  void DestroyAnimation();

  // The cell or scroll position written last: scale x, scale y, offset x, offset y.
  const Vector4& textureTransform() const { return m_vec4TexST; }
  bool finished() const { return m_bFinish; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("QvUVAnimation");
    type.Base(engine::of<engine::Component>);
    type.Saved("_PlayMode", &QvUVAnimation::_PlayMode, engine::Says("ONCE 0 or LOOP 1"));
    type.Saved("_XUnitNum", &QvUVAnimation::_XUnitNum, engine::Says("frames across the sheet"));
    type.Saved("_YUnitNum", &QvUVAnimation::_YUnitNum, engine::Says("frames down the sheet"));
    type.Saved("_StartFrameIndex", &QvUVAnimation::_StartFrameIndex, engine::Says("the first frame"));
    type.Saved("_FrameCount", &QvUVAnimation::_FrameCount, engine::Says("how many frames it plays"));
    type.Saved("_Delay", &QvUVAnimation::_Delay, engine::Says("seconds before the first frame shows"));
    type.Saved("_FramePerSecond", &QvUVAnimation::_FramePerSecond, engine::Says("frames a second"));
    type.Saved("_OffsetPerSecond", &QvUVAnimation::_OffsetPerSecond,
               engine::Says("texture widths a second it scrolls along x"));
    type.Saved("_OffsetPerSecondUV", &QvUVAnimation::_OffsetPerSecondUV,
               engine::Says("texture sizes a second it scrolls along both axes"));
    type.Saved("_RefreshParamsPerFrame", &QvUVAnimation::_RefreshParamsPerFrame,
               engine::Says("read the settings again every frame"));
    type.Property("mpb", &QvUVAnimation::mpb, engine::Says("the renderer's property block"));
    type.Method("RefreshParams", &QvUVAnimation::RefreshParams,
                engine::Says("", "reads the sheet's layout and frame rate again"));
    type.Method("Destroy", &QvUVAnimation::DestroyAnimation, engine::Says("", "clears the renderer's block"));
    type.Enum("PLAY_MODE", {{"ONCE", 0}, {"LOOP", 1}}, engine::Says("play modes: ONCE 0, LOOP 1"));
  }

 private:
  bool ScaleIsZero() const { return m_vec4TexST.x == 0 && m_vec4TexST.y == 0; }
  void ReadMaterial();
  void Apply(const Vector2& scale, const Vector2& offset);
  void StepSheet();
  void StepScroll(float dt);

  bool m_bGridSwitch = false;
  Vector2 m_vec2UVScale{1, 1};
  Vector2 m_vec2UVOffset{0, 0};
  bool m_bFinish = false;
  float m_fFrameIntervalTime = 0.1f;
  float m_fDelayTick = 0;
  float m_fFrameTick = 0;
  float m_fOffsetMoveStep = -1;
  Vector2 m_fOffsetMoveStepUV{0, 0};
  engine::Handle<engine::Renderer> m_kRender;
  SharedPropertyBlock m_kMPB;
  Vector4 m_vec4TexST{0, 0, 0, 0};
  int main_tex_st_ = 0;
};

}  // namespace ormo::render
