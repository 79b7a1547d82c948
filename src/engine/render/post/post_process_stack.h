// The post-processing stack on a camera: bloom, colour grading, radial blur and water wave, set by a
// profile. It renders as the camera's image effect: radial blur and water wave each into a buffer 512
// pixels high (512 wide for the horizontal blur), bloom through a chain whose first buffer height, iteration
// count and sample scale come from the bloom tier, and the composite shader lays them over the picture and
// grades the result through the colour grading's lookup table (ColorGradingLut), baked again whenever its
// settings change or the picture turns to or from high dynamic range.
//
// The stack is on exactly while one of its models is enabled or overridden (after each switch call), so a
// camera without effects pays nothing. Shaders come through the shader finder that the game installs; a
// missing one leaves the picture as it was. Temporary targets are all returned by the end of each image.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/callback.h"
#include "engine/render/camera.h"
#include "engine/render/post/post_process_profile.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class GpuTexture;
class Shader;

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct BloomTier {
  int bufferHeight = 512;  // pixels of the first bloom buffer
  int iterations = 4;
  float sampleScale = 2;
};

class PostProcessStack final : public Component, public CameraStageListener {
 public:
  static constexpr std::string_view kUberShader = "Hidden/Post FX/Uber Shader";
  static constexpr std::string_view kBloomShader = "Hidden/Post FX/Bloom";
  static constexpr std::string_view kRadialBlurShader = "Hidden/Post FX/Radial Blur";
  static constexpr std::string_view kHorizontalBlurShader = "Hidden/Post FX/Horizontal Blur";
  static constexpr std::string_view kWaterWaveShader = "Hidden/Post FX/Water Wave";
  static constexpr int kEffectBufferSide = 512;

  // The stack's own profile; a profile it holds is destroyed with it.
  PostProcessProfile* profile() const { return profile_.get(); }
  void SetProfile(PostProcessProfile* profile) { profile_ = profile; }

  void SetBloomActive(bool active);
  void SetColorGradingActive(bool active);
  void SetRadialBlurActive(bool active);
  void SetWaterWaveActive(bool active);
  // On exactly when one of the four models is enabled or overridden.
  void CheckDisableBehavior();
  bool IsBloomActive() const;
  // Keeps threshold and soft knee.
  void SetBloomIntensity(float intensity);
  void SetIsHorizontalBlur(bool horizontal) { m_isHorizontalBlur = horizontal; }
  bool isHorizontalBlur() const { return m_isHorizontalBlur; }

  // Where the stack finds its shaders by name, and its bloom tier; both installed by the game.
  using ShaderFinder = Callback<Shader*(const std::string&)>;
  static void SetShaderFinder(ShaderFinder finder);
  using BloomTierSource = Callback<BloomTier()>;
  static void SetBloomTierSource(BloomTierSource source);
  static BloomTier CurrentBloomTier();

  // The size of an effect buffer for a source of that size.
  static PixelSize EffectBufferSize(int width, int height, bool horizontal);
  static PixelSize BloomBufferSize(int width, int height, const BloomTier& tier);

  // Times the stack switched itself on and off: each a run of its own enable or disable step.
  int enableCount() const { return enable_count_; }

  PostProcessStack();
  ~PostProcessStack() override;
  void OnEnable() override { ++enable_count_; }
  void OnDisable() override {}
  void OnDestroy() override;
  bool imageEffect() const override { return true; }
  bool OnImageRendered(Camera& camera, GpuRenderTarget* source, GpuRenderTarget* destination) override;

  static void Describe(auto& type) {
    type.Named("PostProcessStack");
    type.Base(of<Component>);
    type.Method("SetBloomActive", &PostProcessStack::SetBloomActive);
    type.Method("SetColorGradingActive", &PostProcessStack::SetColorGradingActive);
    type.Method("SetRadialBlurActive", &PostProcessStack::SetRadialBlurActive);
    type.Method("SetWaterWaveActive", &PostProcessStack::SetWaterWaveActive);
    type.Method("IsBloomActive", &PostProcessStack::IsBloomActive);
  }

 private:
  using ModelOf = PostProcessModel& (*)(PostProcessProfile&);
  void Switch(ModelOf model, bool active);
  // The grading's table for these settings, baked when they changed.
  const GpuTexture& Lut(const ColorGradingModel::Settings& settings, bool hdr);

  AssetRef<PostProcessProfile> profile_;
  bool m_isHorizontalBlur = false;
  int enable_count_ = 0;
  std::unique_ptr<GpuTexture> lut_;
  ColorGradingModel::Settings lut_settings_;
  bool lut_hdr_ = false;
  std::vector<ByteColor> lut_pixels_;
};

}  // namespace ormo::engine
