/*
 * Draws a camera's post-processing effects and switches them on and off. OnImageRendered lets each
 * active effect prepare a texture from the source picture, gathers those textures with their
 * values and shader keywords, and draws everything onto the destination in one composite pass. The
 * setters change the stack's own profile and then recompute whether the stack needs to run at all.
 * The shader finder and bloom tier source are shared by all stacks, while the baked grading table
 * is cached in each stack.
 */
#include "engine/render/post/post_process_stack.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/shader.h"
#include "engine/base/global.h"
#include "engine/gpu/gpu_device.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/compiled_shader.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/post/color_grading.h"
#include "engine/render/render_texture.h"

namespace ormo::engine {
namespace {

// Either function may be empty: without a finder no shader is found and no image is processed, and
// without a tier source the default BloomTier applies.
struct StackShared {
  PostProcessStack::ShaderFinder finder;
  PostProcessStack::BloomTierSource tier;
};

Global<StackShared> shared;

struct Ids {
  int sample_dist = PropertyId("_RadialBlur_SampleDist");
  int blur_strength = PropertyId("_RadialBlur_Strength");
  int blur_tex = PropertyId("_RadialBlur_Tex");
  int wave_distance = PropertyId("_WaterWave_Distance");
  int wave_speed = PropertyId("_WaterWave_Speed");
  int wave_strength = PropertyId("_WaterWave_Strength");
  int wave_tex = PropertyId("_WaterWave_Tex");
  int bloom_tex = PropertyId("_BloomTex");
  int base_tex = PropertyId("_BaseTex");
  int bloom_settings = PropertyId("_Bloom_Settings");
  int bloom_threshold = PropertyId("_Bloom_Threshold");
  int texel = PropertyId("_MainTex_TexelSize");
  int time = PropertyId("_PostTime");
  int lut = PropertyId("_Lut2D");
  int lut_params = PropertyId("_Lut2D_Params");
};

// Built on the first call, so each name is looked up once and later frames reuse the numbers.
const Ids& ids() {
  static const Ids value;
  return value;
}

// One image's work: the temporary targets it took, all returned when it ends.
class Frame {
 public:
  explicit Frame(DrawContext& draw) : draw_(draw) {}
  ~Frame() {
    for (RenderTexture* t : taken_) RenderTexture::ReleaseTemporary(t);
  }
  GpuRenderTarget* Take(PixelSize size, const char* name = "BloomBuffer") {
    RenderTexture* t = RenderTexture::GetTemporary(size.width, size.height, 0);
    if (t->name() != name) t->set_name(name);
    // Recorded before the target is checked, so that the texture is given back even when it has no
    // target.
    taken_.push_back(t);
    GpuRenderTarget* target = t->target();
    // These buffers are read at other sizes than their own, hence bilinear; clamping keeps samples
    // past an edge from wrapping to the opposite side.
    if (target) target->color().SetSampling(FilterMode::Bilinear, WrapMode::Clamp, WrapMode::Clamp);
    return target;
  }
  // The destination must not be null: its size sets the viewport, which has to follow the target
  // because the passes draw into buffers of different sizes.
  void Blit(const GpuTexture& source, GpuRenderTarget* destination, CompiledShader* shader,
            const ShaderProperties* values, uint64_t keywords = 0) {
    draw_.device().SetTarget(destination);
    draw_.device().SetViewport({0, 0, destination->width(), destination->height()});
    draw_.Blit(source, shader, values, keywords);
  }

 private:
  DrawContext& draw_;
  std::vector<RenderTexture*> taken_;
};

// Null when there is no finder or it knows no such shader. For an effect that means being skipped,
// for the composite shader that nothing is drawn.
CompiledShader* FindCompiled(std::string_view name) {
  const PostProcessStack::ShaderFinder& finder = shared->finder;
  if (!finder) return nullptr;
  Shader* shader = finder(std::string(name));
  return shader ? &GpuResources::ShaderOf(*shader) : nullptr;
}

uint64_t Keywords(CompiledShader& shader, std::initializer_list<std::string> names) {
  const std::vector<std::string> list(names);
  return shader.KeywordMask(list);
}

}  // namespace

PostProcessStack::PostProcessStack() = default;
PostProcessStack::~PostProcessStack() = default;

const GpuTexture& PostProcessStack::Lut(const ColorGradingModel::Settings& settings, bool hdr) {
  // Baking grades 32768 colours, so the table is redone only when the settings, curves included,
  // or the range change.
  if (lut_ && lut_settings_ == settings && lut_hdr_ == hdr) return *lut_;
  ColorGradingLut::Bake(settings, hdr, lut_pixels_);
  // The pixels are uploaded as raw bytes, which relies on ByteColor being laid out as one RGBA8
  // texel.
  const auto* bytes = reinterpret_cast<const uint8_t*>(lut_pixels_.data());
  const std::span<const uint8_t> pixels(bytes, lut_pixels_.size() * sizeof(ByteColor));
  // The table's size is constant, so the existing texture can be refilled in place.
  if (lut_)
    lut_->Upload({0, 0, ColorGradingLut::kWidth, ColorGradingLut::kHeight}, pixels);
  else
    lut_ = std::make_unique<GpuTexture>(ColorGradingLut::kWidth, ColorGradingLut::kHeight, PixelFormat::RGBA8,
                                        pixels);
  lut_->SetSampling(FilterMode::Bilinear, WrapMode::Clamp, WrapMode::Clamp);
  // Stored together with the new pixels: these two members must describe what the texture holds,
  // or the test at the top would return a stale table.
  lut_settings_ = settings;
  lut_hdr_ = hdr;
  return *lut_;
}

void PostProcessStack::SetShaderFinder(ShaderFinder finder) { shared->finder = std::move(finder); }
void PostProcessStack::SetBloomTierSource(BloomTierSource source) { shared->tier = std::move(source); }

BloomTier PostProcessStack::CurrentBloomTier() {
  const BloomTierSource& source = shared->tier;
  return source ? source() : BloomTier{};
}

PixelSize PostProcessStack::EffectBufferSize(int width, int height, bool horizontal) {
  if (horizontal) return {kEffectBufferSide, height};
  // Keeps the picture's aspect ratio. The product is taken in 64 bits so that it can't overflow
  // before the division, and a height of 0 gives width 0 instead of dividing by it.
  return {height > 0 ? int(int64_t(width) * kEffectBufferSide / height) : 0, kEffectBufferSide};
}

PixelSize PostProcessStack::BloomBufferSize(int width, int height, const BloomTier& tier) {
  // A 1920 x 1080 picture with a bufferHeight of 270 gives 480 x 270.
  return {height > 0 ? int(int64_t(width) * tier.bufferHeight / height) : 0, tier.bufferHeight};
}

// Turns the stack off first and lets CheckDisableBehavior turn it back on if any model still
// counts as on. Switching bloom off while radial blur is on therefore ends with the stack on;
// without a profile it stays off.
void PostProcessStack::Switch(ModelOf model, bool active) {
  SetEnabled(false);
  if (PostProcessProfile* p = profile_.get()) {
    model(*p).SetEnabled(active);
    CheckDisableBehavior();
  }
}

void PostProcessStack::SetBloomActive(bool active) {
  Switch([](PostProcessProfile& p) -> PostProcessModel& { return p.bloom; }, active);
}
void PostProcessStack::SetColorGradingActive(bool active) {
  Switch([](PostProcessProfile& p) -> PostProcessModel& { return p.colorGrading; }, active);
}
void PostProcessStack::SetRadialBlurActive(bool active) {
  Switch([](PostProcessProfile& p) -> PostProcessModel& { return p.radialBlur; }, active);
}
void PostProcessStack::SetWaterWaveActive(bool active) {
  Switch([](PostProcessProfile& p) -> PostProcessModel& { return p.waterWave; }, active);
}

// An override counts as much as the switch, so a model that is disabled but overridden keeps the
// stack running.
void PostProcessStack::CheckDisableBehavior() {
  const PostProcessProfile* p = profile_.get();
  const bool any = p && (p->bloom.activeOrOverridden() || p->colorGrading.activeOrOverridden() ||
                         p->radialBlur.activeOrOverridden() || p->waterWave.activeOrOverridden());
  SetEnabled(any);
}

bool PostProcessStack::IsBloomActive() const {
  const PostProcessProfile* p = profile_.get();
  return p && p->bloom.activeOrOverridden();
}

void PostProcessStack::SetBloomIntensity(float intensity) {
  // Written without validation. At 0 or below, OnImageRendered leaves bloom out although the model
  // still counts as active.
  if (PostProcessProfile* p = profile_.get()) p->bloom.settings.intensity = intensity;
}

void PostProcessStack::OnDestroy() {
  if (PostProcessProfile* p = profile_.get()) {
    // Cleared before the unload so that the stack never points at a profile being unloaded; a
    // second call finds null and does nothing.
    profile_ = nullptr;
    Asset::Unload(p);
  }
}

// Returns true only after drawing to the destination. On false the destination has not been drawn
// to, so the caller still has to deal with the picture itself.
bool PostProcessStack::OnImageRendered(Camera& camera, GpuRenderTarget* source,
                                       GpuRenderTarget* destination) {
  (void)camera;
  PostProcessProfile* p = profile_.get();
  DrawContext* draw = Camera::drawContext();
  if (!p || !source || !destination || !draw) return false;
  // Looked up before any effect runs, since their buffers are of use only to this shader.
  CompiledShader* uber = FindCompiled(kUberShader);
  if (!uber) return false;

  // Holds the temporary buffers until the function returns. `composite` points at their textures,
  // so they must not be given back before the last blit.
  Frame frame(*draw);
  ShaderProperties composite;
  std::vector<std::string> keywords;
  const Ids& id = ids();
  const int width = source->width(), height = source->height();

  if (p->radialBlur.activeOrOverridden()) {
    const bool horizontal = m_isHorizontalBlur;
    if (CompiledShader* blur = FindCompiled(horizontal ? kHorizontalBlurShader : kRadialBlurShader)) {
      GpuRenderTarget* buffer = frame.Take(EffectBufferSize(width, height, horizontal),
                                           horizontal ? "HorizontalBlurBuffer" : "RadialBlurBuffer");
      ShaderProperties values;
      values.SetFloat(id.sample_dist, p->radialBlur.settings.sampleDistance);
      frame.Blit(source->color(), buffer, blur, &values);
      composite.SetFloat(id.blur_strength, p->radialBlur.settings.strength);
      composite.SetTexture(id.blur_tex, &buffer->color());
      // Added only once the texture is set, so the composite shader is never asked for an effect
      // whose input is missing. The other effects follow the same rule, and each reads the
      // untouched source, not another's result.
      keywords.emplace_back("RADIAL_BLUR");
    }
  }
  if (p->waterWave.activeOrOverridden()) {
    if (CompiledShader* wave = FindCompiled(kWaterWaveShader)) {
      GpuRenderTarget* buffer = frame.Take(EffectBufferSize(width, height, false), "WaterWaveBuffer");
      ShaderProperties values;
      values.SetFloat(id.wave_distance, p->waterWave.settings.waterWaveDistance);
      values.SetFloat(id.wave_speed, p->waterWave.settings.waterWaveSpeed);
      values.SetFloat(id.wave_strength, p->waterWave.settings.waterWaveStrength);
      values.SetFloat(id.time, float(draw->camera().GetVector(PropertyId("_Time")).y));
      frame.Blit(source->color(), buffer, wave, &values);
      composite.SetTexture(id.wave_tex, &buffer->color());
      keywords.emplace_back("WATER_WAVE");
    }
  }
  const BloomModel::Settings& bloom = p->bloom.settings;
  if (p->bloom.activeOrOverridden() && bloom.intensity > 0) {
    if (CompiledShader* shader = FindCompiled(kBloomShader)) {
      const BloomTier tier = CurrentBloomTier();
      // The small addend keeps 0.25 / knee finite when threshold or softKnee is 0. With threshold
      // 1.1 and softKnee 0.5 the knee is about 0.55, and the vector below is about (1.1, 0.55,
      // 1.1, 0.45).
      const float knee = bloom.threshold * bloom.softKnee + 1e-5f;
      ShaderProperties values;
      values.SetVector(id.bloom_threshold,
                       Vector4(bloom.threshold, bloom.threshold - knee, knee * 2, 0.25f / knee));
      values.SetFloat(id.bloom_settings, tier.sampleScale);
      // Down the chain from the prefiltered first buffer, halving each step, then back up adding each level.
      std::vector<GpuRenderTarget*> chain;
      PixelSize size = BloomBufferSize(width, height, tier);
      GpuRenderTarget* first = frame.Take(size);
      frame.Blit(source->color(), first, shader, &values, Keywords(*shader, {"PREFILTER"}));
      chain.push_back(first);
      // With three iterations and a first buffer of 480 x 270, the chain is 480 x 270, 240 x 135,
      // 120 x 67. One iteration or fewer leaves just the prefiltered buffer. The floor of 1 below
      // keeps a long chain from reaching size 0.
      for (int i = 1; i < std::max(tier.iterations, 1); ++i) {
        size = {std::max(size.width / 2, 1), std::max(size.height / 2, 1)};
        GpuRenderTarget* next = frame.Take(size);
        frame.Blit(chain.back()->color(), next, shader, &values, Keywords(*shader, {"DOWNSAMPLE"}));
        chain.push_back(next);
      }
      GpuRenderTarget* last = chain.back();
      // Starts at the second smallest level. Each step draws into a new buffer because the chain's
      // level of that size is being read as the base. In the example it goes from 120 x 67 to 240
      // x 135, then to 480 x 270; a chain of one skips the loop.
      for (int i = int(chain.size()) - 2; i >= 0; --i) {
        GpuRenderTarget* up = frame.Take({chain[size_t(i)]->width(), chain[size_t(i)]->height()});
        ShaderProperties with_base = values;
        with_base.SetTexture(id.base_tex, &chain[size_t(i)]->color());
        frame.Blit(last->color(), up, shader, &with_base, Keywords(*shader, {"UPSAMPLE"}));
        last = up;
      }
      composite.SetTexture(id.bloom_tex, &last->color());
      composite.SetVector(id.bloom_settings, Vector4(tier.sampleScale, bloom.intensity, 0, 0));
      keywords.emplace_back("BLOOM");
    }
  }
  if (p->colorGrading.activeOrOverridden()) {
    // A half-float source can hold values above 1, so its table is baked for high range. The same
    // flag goes to the shader in the last component below, as table and lookup must agree on the x
    // / (1 + x) mapping.
    const bool hdr = source->color().format() == PixelFormat::RGBAHalf;
    composite.SetTexture(id.lut, &Lut(p->colorGrading.settings, hdr));
    composite.SetVector(id.lut_params, Vector4(1.f / ColorGradingLut::kWidth, 1.f / ColorGradingLut::kHeight,
                                               ColorGradingLut::kSize - 1, hdr ? 1 : 0));
    keywords.emplace_back("COLOR_GRADING");
  }
  // Empty when no effect had both its switch and its shader, or when bloom alone was on at
  // intensity 0. The test must come before GAMMA_SPACE is added, which would make the list
  // non-empty every time.
  if (keywords.empty()) return false;
  keywords.emplace_back("GAMMA_SPACE");
  frame.Blit(source->color(), destination, uber, &composite, uber->KeywordMask(keywords));
  return true;
}

}  // namespace ormo::engine
