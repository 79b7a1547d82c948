/*
 * Runs a staged screen cut on the main camera. ScreenOffsetEffect checks the render quality, finds
 * or adds the camera's ScreenOffset and passes its figures to InitParams, which restarts the
 * sequence at Delay and enables the component. From then on Update moves the stage clock and works
 * out the offset fraction between 0 and 1, and OnImageRendered draws the picture with that
 * fraction. InitParams has to come first, because it is what creates the material and leaves the
 * None stage.
 */
#include "render/post/screen_offset.h"

#include "core/logger.h"
#include "engine/assets/shader.h"
#include "engine/gpu/gpu_device.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_resources.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "render/scene/blend_volume.h"
#include "render/settings/render_setting.h"
#include "render/shader/shader_manager.h"

namespace ormo::render {
namespace {

constexpr float kHundredth = 0.01f;

struct Ids {
  int percent = engine::PropertyId("_OffsetPercent");
};

// The property id is looked up on the first call, not during static initialisation, and kept from
// then on.
const Ids& ids() {
  static const Ids value;
  return value;
}

}  // namespace

// Creates the material once and keeps it. While the shader cannot be found nothing is stored, so
// each later InitParams tries again.
engine::Material* ScreenOffset::EnsureMaterial() {
  if (!m_Material) {
    engine::Shader* shader = ShaderManager::Instance().Find(std::string(SHADER_NAME));
    if (!shader) return nullptr;
    auto* material = engine::Asset::Make<engine::Material>("ScreenOffset");
    material->shader = shader;
    material->shader_name = shader->name();
    m_Material = material;
  }
  return m_Material.get();
}

// Can be called in the middle of a run: clock, fraction and stage all go back to the beginning.
// The timing is set even without a material, so the stages advance regardless.
void ScreenOffset::InitParams(float yLeft, float yRight, float offsetStrength, float midBlack, float delay,
                              float fadein, float persistent, float fadeout) {
  if (engine::Material* material = EnsureMaterial()) {
    material->SetFloat("_YLeft", yLeft);
    material->SetFloat("_YRight", yRight);
    // Callers give hundredths of the screen while the shader gets a fraction: 1 becomes 0.01.
    material->SetFloat("_MidBlack", midBlack * kHundredth);
    material->SetFloat("_OffsetStrength", offsetStrength * kHundredth);
  }
  this->delay = delay;
  fadeInTime = fadein;
  persistentTime = persistent;
  fadeOutTime = fadeout;
  m_StageTime = 0;
  m_CurrentOffsetPercent = 0;
  m_CurrentStage = EScreenCutStage::Delay;
  SetEnabled(true);
}

bool ScreenOffset::Advance(float dt, float length) {
  m_StageTime += dt;
  if (m_StageTime < length) return false;
  // Time beyond the stage's length is dropped, not carried over, so one Update ends at most one
  // stage. Four stages of length 0 thus take four Updates.
  m_StageTime = 0;
  return true;
}

void ScreenOffset::Update() {
  const float dt = engine::Time::deltaTime();
  switch (m_CurrentStage) {
    case EScreenCutStage::Delay:
      if (Advance(dt, delay)) m_CurrentStage = EScreenCutStage::FadeIn;
      break;
    case EScreenCutStage::FadeIn:
      if (Advance(dt, fadeInTime)) {
        // Set outright, because the frame that ends the stage skips the interpolation and would
        // otherwise hold the last partial value.
        m_CurrentOffsetPercent = 1;
        m_CurrentStage = EScreenCutStage::Persistent;
      } else {
        // Reached only while the clock is below fadeInTime, so the length passed here is above 0.
        m_CurrentOffsetPercent = BlendFraction(m_StageTime, fadeInTime);
      }
      break;
    case EScreenCutStage::Persistent:
      if (Advance(dt, persistentTime)) m_CurrentStage = EScreenCutStage::FadeOut;
      break;
    case EScreenCutStage::FadeOut:
      if (Advance(dt, fadeOutTime)) {
        m_CurrentOffsetPercent = 0;
        m_CurrentStage = EScreenCutStage::Finished;
      } else {
        m_CurrentOffsetPercent = 1 - BlendFraction(m_StageTime, fadeOutTime);
      }
      break;
    default:
      break;
  }
  // Finished is handled in the frame that reaches it, after the fraction has been put back to 0.
  if (m_CurrentStage == EScreenCutStage::Finished) SetEnabled(false);
}

bool ScreenOffset::OnImageRendered(engine::Camera& camera, engine::GpuRenderTarget* source,
                                   engine::GpuRenderTarget* destination) {
  (void)camera;
  engine::Material* material = m_Material.get();
  if (material) material->SetFloat("_OffsetPercent", m_CurrentOffsetPercent);
  engine::DrawContext* draw = engine::Camera::drawContext();
  engine::Shader* shader = material ? material->shader.get() : nullptr;
  // Nothing has been drawn or changed on the device at this point, so returning false leaves the
  // picture to the caller.
  if (!source || !destination || !draw || !shader) return false;
  engine::ShaderProperties& values = m_Values;
  // m_Values outlives the frame, so it is emptied before the material's current floats are copied
  // in.
  values.Clear();
  for (const auto& [name, value] : material->floats) values.SetFloat(engine::PropertyId(name), value);
  values.SetFloat(ids().percent, m_CurrentOffsetPercent);
  // The cut is sharp: point sampling for this blit, then the source's own filtering again.
  engine::GpuTexture& picture = source->color();
  // The filter belongs to the source texture, which others may sample too, so it is remembered
  // before being replaced.
  const engine::FilterMode filter = picture.filter();
  picture.SetSampling(engine::FilterMode::Point, engine::WrapMode::Clamp, engine::WrapMode::Clamp);
  draw->device().SetTarget(destination);
  // Covers the whole destination, whose size need not equal that of the source.
  draw->device().SetViewport({0, 0, destination->width(), destination->height()});
  draw->Blit(picture, &engine::GpuResources::ShaderOf(*shader), &values);
  picture.SetSampling(filter, engine::WrapMode::Clamp, engine::WrapMode::Clamp);
  return true;
}

void ScreenOffset::OnDestroy() {
  if (engine::Material* material = m_Material.get()) {
    // The reference is cleared before the unload so that m_Material never refers to an unloaded
    // asset.
    m_Material = nullptr;
    engine::Asset::Unload(material);
  }
}

bool ScreenOffsetEffect::Play() {
  ScreenOffset* offset = m_ScreenOffset.get();
  if (!offset) {
    if (engine::Camera* main = engine::Camera::main()) {
      // An existing component is reused, so several effects on one camera share a single
      // ScreenOffset and the latest InitParams decides what plays.
      offset = main->GetComponent<ScreenOffset>();
      if (!offset) offset = main->sceneObject().AddComponent<ScreenOffset>();
    }
    m_ScreenOffset = offset;
  }
  if (!offset) return false;
  offset->InitParams(yLeft, yRight, offsetStrength, midBlack, delay, fadeInTime, persistentTime, fadeOutTime);
  return true;
}

void ScreenOffsetEffect::OnEnable() {
  const RenderSetting* setting = RenderSetting::Instance();
  if (!setting || setting->renderQuality != RenderQuality::PERFECT) {
    // Without a render-settings object nothing says the device can afford it.
    SetEnabled(false);
    return;
  }
  if (!Play()) {
    core::Logger::LogError("[ScreenOffsetEffect](OnEnable)ScreenOffset not found on the main camera", true,
                           false);
    SetEnabled(false);
  }
}

void ScreenOffsetEffect::Start() {
  const RenderSetting* setting = RenderSetting::Instance();
  // Quality is tested again because Start does not rely on OnEnable having played. If it did, this
  // Play simply restarts the sequence with the same figures.
  if (setting && setting->renderQuality == RenderQuality::PERFECT) Play();
}

void ScreenOffsetEffect::OnDisable() {
  // Uses only the kept handle, so disabling never searches for or adds a ScreenOffset.
  if (ScreenOffset* offset = m_ScreenOffset.get()) offset->SetEnabled(false);
}

}  // namespace ormo::render
