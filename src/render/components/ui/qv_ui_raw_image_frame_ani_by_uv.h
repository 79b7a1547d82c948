// QvUIRawImageFrameAniByUV: plays a sprite-sheet animation on a raw image by moving its UV rectangle. A
// cycle lasts as many frame periods as the sheet has cells; without looping the animation stops on its
// last frame after one cycle and calls its end callback once. It starts whenever it is enabled.
//
// Scripts set its fields and drive it; main thread only.
#pragma once

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_image.h"

namespace ormo::render {

class QvUIRawImageFrameAniByUV final : public engine::Component {
 public:
  using EndCallback = engine::Callback<void(engine::MessageValue)>;

  float _PlaySpeed = 24;  // frames per second
  int32_t _FrameCount = 1;
  int32_t _StartFrameIndex = 0;
  int32_t _XUnitCount = 3;  // columns
  int32_t _YUnitCount = 3;  // rows
  bool _Loop = true;
  bool _UVLeftUpStart = true;  // frame 0 is the top-left cell

  // Starts from the beginning when stopped, or when `bRestart`.
  void Play(bool bRestart);
  void Stop() { m_fTickTime = -1; }
  void SetStartTime(float t) { m_fTickTime = t; }
  void SetEndCallback(EndCallback fnEnd, engine::MessageValue kArg);
  bool playing() const { return m_fTickTime >= 0; }

  void Awake() override;
  void OnEnable() override;
  void Update() override { Step(); }

  static void Describe(auto& type) {
    type.Named("QvUIRawImageFrameAniByUV");
    type.Base(engine::of<engine::Component>);
    type.Saved("_PlaySpeed", &QvUIRawImageFrameAniByUV::_PlaySpeed, engine::Says("frames a second"));
    type.Saved("_FrameCount", &QvUIRawImageFrameAniByUV::_FrameCount,
               engine::Says("how many frames it plays"));
    type.Saved("_StartFrameIndex", &QvUIRawImageFrameAniByUV::_StartFrameIndex,
               engine::Says("the first frame"));
    type.Saved("_XUnitCount", &QvUIRawImageFrameAniByUV::_XUnitCount,
               engine::Says("frames across the sheet"));
    type.Saved("_YUnitCount", &QvUIRawImageFrameAniByUV::_YUnitCount, engine::Says("frames down the sheet"));
    type.Saved("_Loop", &QvUIRawImageFrameAniByUV::_Loop, engine::Says("play over and over"));
    type.Saved("_UVLeftUpStart", &QvUIRawImageFrameAniByUV::_UVLeftUpStart,
               engine::Says("frame 0 is the top-left cell"));
    type.Field("_PlaySpeed", &QvUIRawImageFrameAniByUV::_PlaySpeed, engine::Says("frames a second"));
    type.Field("_FrameCount", &QvUIRawImageFrameAniByUV::_FrameCount,
               engine::Says("how many frames it plays"));
    type.Field("_StartFrameIndex", &QvUIRawImageFrameAniByUV::_StartFrameIndex,
               engine::Says("the first frame"));
    type.Field("_XUnitCount", &QvUIRawImageFrameAniByUV::_XUnitCount,
               engine::Says("frames across the sheet"));
    type.Field("_YUnitCount", &QvUIRawImageFrameAniByUV::_YUnitCount, engine::Says("frames down the sheet"));
    type.Field("_Loop", &QvUIRawImageFrameAniByUV::_Loop, engine::Says("play over and over"));
    type.Field("_UVLeftUpStart", &QvUIRawImageFrameAniByUV::_UVLeftUpStart,
               engine::Says("frame 0 is the top-left cell"));
    type.Property("playing", &QvUIRawImageFrameAniByUV::playing, engine::Says("true while it plays"));
    type.Method("Play", &QvUIRawImageFrameAniByUV::Play,
                engine::Says("bRestart", "plays from the start when stopped, or when bRestart"));
    type.Method("Stop", &QvUIRawImageFrameAniByUV::Stop, engine::Says("", "stops"));
    type.Method("SetStartTime", &QvUIRawImageFrameAniByUV::SetStartTime,
                engine::Says("t", "sets when the animation began"));
    type.Method("SetEndCallback", &QvUIRawImageFrameAniByUV::SetEndCallback,
                engine::Says("fnEnd, kArg", "fnEnd(kArg) when it ends"));
  }

 private:
  void Step();

  engine::Handle<engine::RawImage> m_riOwer;
  EndCallback m_fnEnd;
  engine::MessageValue m_kArg;
  float m_fTickTime = -1;  // seconds played; negative: stopped
};

}  // namespace ormo::render
