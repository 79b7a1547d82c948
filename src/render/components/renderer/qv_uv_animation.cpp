/*
 * Animates the main texture by writing its scale and offset into a property block, either stepping
 * through a sheet of frames or scrolling. Awake reads the material's values, OnEnable obtains the
 * block and resets the pass, Start works out the grid, and Update advances and applies.
 * m_vec4TexST holds the scale and offset last read or applied, and most steps wait while its scale
 * is zero.
 */
#include "render/components/renderer/qv_uv_animation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/logger.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::render {
namespace {

constexpr char kMainTex[] = "_MainTex";
constexpr float kDefaultFramesPerSecond = 10;

}  // namespace

engine::MaterialPropertyBlock QvUVAnimation::mpb() const {
  return m_kMPB ? *m_kMPB : engine::MaterialPropertyBlock{};
}

void QvUVAnimation::ReadMaterial() {
  const engine::Material* material = m_kRender ? m_kRender->sharedMaterial() : nullptr;
  if (!material) return;
  const Vector2 scale = material->GetTextureScale(kMainTex);
  const Vector2 offset = material->GetTextureOffset(kMainTex);
  m_vec4TexST = Vector4(scale, offset);
}

void QvUVAnimation::Awake() {
  main_tex_st_ = engine::PropertyId("_MainTex_ST");
  m_kRender = sceneObject().GetComponent<engine::Renderer>();
  const engine::Material* material = m_kRender ? m_kRender->sharedMaterial() : nullptr;
  if (!material) return;
  if (!material->HasProperty(kMainTex)) {
    core::Logger::LogError(
        fmt::format("[QvUVAnimation](Awake)MainTexture Name Not Found!!! [{}], Shader:[{}]",
                    sceneObject().name(), material->shader_name));
    SetEnabled(false);
    return;
  }
  ReadMaterial();
}

void QvUVAnimation::OnEnable() {
  engine::Renderer* renderer = m_kRender.get();
  if (!renderer) return;
  // The block is obtained once and reused on later enables. A parent billboard that has not tinted
  // yet has none to give, so a new one is made from the renderer's current properties.
  if (!m_kMPB) {
    if (const auto* billboard = sceneObject().GetComponentInParent<QvBillboard>())
      m_kMPB = billboard->BlockFor(renderer);
    if (!m_kMPB) {
      m_kMPB = std::make_shared<engine::MaterialPropertyBlock>();
      renderer->GetPropertyBlock(*m_kMPB);
    }
  }
  if (ScaleIsZero()) return;
  m_vec2UVOffset = Vector2(0);
  m_bFinish = false;
  m_fDelayTick = 0;
  const bool delayed = _Delay > 0;
  // A negative frame tick means waiting: Update does not animate, and the renderer stays hidden
  // until the delay has passed.
  m_fFrameTick = delayed ? -1.f : 0.f;
  renderer->SetEnabled(!delayed);
  // The horizontal scroll starts one texture before its rest position and, when played once, stops
  // at 1; at 0.5 a second that takes 4 seconds.
  m_fOffsetMoveStep = -1;
  m_fOffsetMoveStepUV = Vector2(0);
  Apply(Vector2(m_vec4TexST), Vector2(-1, 0));
}

void QvUVAnimation::Start() {
  if (m_kRender && m_kMPB) RefreshParams();
}

void QvUVAnimation::RefreshParams() {
  if (ScaleIsZero()) return;
  m_vec2UVScale = Vector2(m_vec4TexST);
  m_bGridSwitch = _XUnitNum > 1 || _YUnitNum > 1;
  if (!m_bGridSwitch) return;
  // Four columns give a scale of 0.25, one cell's width. An axis with a single unit keeps the
  // scale it had.
  if (_XUnitNum > 1) m_vec2UVScale.x = 1.f / static_cast<float>(_XUnitNum);
  if (_YUnitNum > 1) m_vec2UVScale.y = 1.f / static_cast<float>(_YUnitNum);
  if (_FramePerSecond <= 0) {
    core::Logger::LogWarn("Invalid _FramePerSecond, use default 10");
    // Stored back into the field, so the interval below never divides by zero and the warning does
    // not repeat every frame.
    _FramePerSecond = kDefaultFramesPerSecond;
  }
  m_fFrameIntervalTime = 1.f / _FramePerSecond;
  Apply(m_vec2UVScale, m_vec2UVOffset);
}

void QvUVAnimation::Apply(const Vector2& scale, const Vector2& offset) {
  engine::Renderer* renderer = m_kRender.get();
  if (!renderer || !m_kMPB) return;
  m_vec4TexST = Vector4(scale, offset);
  m_kMPB->SetVector(main_tex_st_, m_vec4TexST);
  renderer->SetPropertyBlock(*m_kMPB);
}

void QvUVAnimation::Update() {
  engine::Renderer* renderer = m_kRender.get();
  if (!renderer) return;
  // Picks up a material that was not there yet in Awake.
  if (ScaleIsZero() && renderer->sharedMaterial()) ReadMaterial();
  if (!m_kMPB || ScaleIsZero()) return;
  // Comes before the finish check, so a finished sheet still follows changed grid settings.
  if (_RefreshParamsPerFrame) RefreshParams();
  if (m_bFinish) return;
  const float dt = engine::Time::deltaTime();
  if (_Delay > 0 && m_fDelayTick >= 0) {
    m_fDelayTick += dt;
    if (m_fDelayTick < _Delay) return;
    // Marks the delay as served, so later updates skip this block.
    m_fDelayTick = -1;
    m_fFrameTick = 0;
    renderer->SetEnabled(true);
  }
  if (m_fFrameTick < 0) return;
  if (m_bGridSwitch)
    StepSheet();
  else
    StepScroll(dt);
  if (!m_kRender) return;
  Apply(m_bGridSwitch ? m_vec2UVScale : Vector2(m_vec4TexST), m_vec2UVOffset);
  // Advanced after applying, so the first visible update shows tick 0, the start frame.
  m_fFrameTick += dt;
}

void QvUVAnimation::StepSheet() {
  const int columns = std::max(_XUnitNum, 1), rows = std::max(_YUnitNum, 1);
  const int count = std::max(_FrameCount, 1);
  // With 4 columns, 2 rows, 8 frames, start 0 and 10 frames a second, tick 0.55 gives frame 5:
  // column 1, row 1, offset (0.25, 0).
  const int elapsed = static_cast<int>(m_fFrameTick / m_fFrameIntervalTime);
  int frame = 0;
  if (elapsed < count || _PlayMode == LOOP) {
    frame = _StartFrameIndex + elapsed % count;
  } else {
    // A single play holds its last frame: start 2 with 4 frames stops on frame 5.
    m_bFinish = true;
    frame = _StartFrameIndex + count - 1;
  }
  int column = 0, row = 0;
  if (columns == 1) {
    row = frame % rows;
  } else {
    column = frame % columns;
    row = rows == 1 ? 0 : frame / columns;
  }
  // Row 0 is the top row of the sheet, whose texture coordinates are the highest.
  m_vec2UVOffset = Vector2(m_vec2UVScale.x * static_cast<float>(column),
                           m_vec2UVScale.y * static_cast<float>(rows - 1 - row));
}

void QvUVAnimation::StepScroll(float dt) {
  if (_OffsetPerSecond != 0) {
    m_fOffsetMoveStep += _OffsetPerSecond * dt;
    if (_PlayMode == ONCE && m_fOffsetMoveStep >= 1) {
      m_fOffsetMoveStep = 1;
      m_bFinish = true;
    }
    m_vec2UVOffset = Vector2(m_fOffsetMoveStep, 0);
  }
  // Runs second, so its offset replaces the horizontal one when both speeds are set.
  if (_OffsetPerSecondUV != Vector2(0)) {
    m_fOffsetMoveStepUV += _OffsetPerSecondUV * dt;
    // Only a scroll along both axes ends: it ends once both have gone a whole texture.
    if (_PlayMode == ONCE && std::abs(m_fOffsetMoveStepUV.x) >= 1 && std::abs(m_fOffsetMoveStepUV.y) >= 1) {
      m_bFinish = true;
      m_fOffsetMoveStepUV = Vector2(0);
    }
    m_vec2UVOffset = m_fOffsetMoveStepUV;
  }
}

// Clearing the renderer handle makes later OnEnable and Update calls return at once. The reset
// gives up only this component's share of the block; a billboard holding it keeps its own.
void QvUVAnimation::DestroyAnimation() {
  if (engine::Renderer* renderer = m_kRender.get())
    renderer->SetPropertyBlock(engine::MaterialPropertyBlock{});
  m_kRender = nullptr;
  m_kMPB.reset();
}

}  // namespace ormo::render
