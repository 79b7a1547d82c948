/*
 * One clock, `m_fTickTime`, holds both the time played and, when negative, the stopped state. Step
 * advances it, derives the frame from it and moves the image's UV rectangle to that cell;
 * enabling, Play and the end of a cycle only change the clock around it.
 */
#include "render/components/ui/qv_ui_raw_image_frame_ani_by_uv.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::render {

void QvUIRawImageFrameAniByUV::Awake() { m_riOwer = sceneObject().GetComponent<engine::RawImage>(); }

void QvUIRawImageFrameAniByUV::OnEnable() {
  m_fTickTime = 0;
  Step();
}

void QvUIRawImageFrameAniByUV::Play(bool bRestart) {
  if (m_fTickTime < 0 || bRestart) m_fTickTime = 0;
}

void QvUIRawImageFrameAniByUV::SetEndCallback(EndCallback fnEnd, engine::MessageValue kArg) {
  m_fnEnd = std::move(fnEnd);
  m_kArg = std::move(kArg);
}

void QvUIRawImageFrameAniByUV::Step() {
  engine::RawImage* image = m_riOwer.get();
  if (!image || m_fTickTime < 0) return;
  // The counts and the speed are divisors below, so zero or negative settings leave the image
  // untouched.
  if (_XUnitCount <= 0 || _YUnitCount <= 0 || _FrameCount <= 0 || _PlaySpeed <= 0) return;
  m_fTickTime += engine::Time::deltaTime();
  const float t = m_fTickTime;
  // A 3 by 3 sheet at 24 frames a second gives 9 / 24 = 0.375 seconds.
  const float cycle = static_cast<float>(_XUnitCount * _YUnitCount) / _PlaySpeed;
  int frame = 0;
  if (!_Loop && t >= cycle) {
    frame = _FrameCount - 1;
    // Stopped before the callback runs, so that a Play made inside it takes effect.
    m_fTickTime = -1;
    // Taken out first: the callback may set the next one.
    const EndCallback end = std::move(m_fnEnd);
    const engine::MessageValue argument = std::move(m_kArg);
    m_fnEnd = {};
    m_kArg = {};
    const engine::Handle<QvUIRawImageFrameAniByUV> self(this);
    if (end) end(argument);
    // The callback may have destroyed this component or its image.
    if (!self || !m_riOwer) return;
  } else {
    frame = static_cast<int>(std::fmod(t, cycle) * _PlaySpeed);
  }
  frame += _StartFrameIndex;
  const int column = frame % _XUnitCount, row = frame / _XUnitCount;
  const float height = 1.f / static_cast<float>(_YUnitCount);
  // V grows upward: in a 3 by 3 sheet counted from the top left, frame 4 is column 1, row 1, with
  // y 1/3, and frame 0 has y 2/3.
  const float y =
      _UVLeftUpStart ? 1 - static_cast<float>(row) * height - height : static_cast<float>(row) * height;
  m_riOwer->SetUvRect(Rect{static_cast<float>(column) / static_cast<float>(_XUnitCount), y,
                           1.f / static_cast<float>(_XUnitCount), height});
}

}  // namespace ormo::render
