/*
 * Checks the post-processing stack and the effects that drive it, first through their settings and
 * then through drawn pixels. Effect components write strengths into the profile of a camera's
 * stack and switch the stack on and off, while the tests step time in fixed frames and read both
 * back. The drawing tests add shaders, an offscreen window and a white square on a dark ground,
 * then compare pictures taken with and without an effect. Effects on one camera share its stack
 * and profile, so what one leaves behind can reach the next.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/assets/shader.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/image.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/render/render_texture.h"
#include "engine/scene/transform.h"
#include "render/post/radial_blur_effect.h"
#include "render/post/screen_offset.h"
#include "render/post/water_wave_effect.h"
#include "render/settings/render_setting.h"
#include "render_fixture.h"
#include "sample_shaders.h"
#include "tests/support/render_support.h"

namespace ormo::render {
namespace {

using engine::PostProcessStack;

constexpr double kStep = 0.125;  // seconds a frame: exact in binary, so stage ends fall on frames

class PostEffectTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camera = MakeMainCamera();
    stack = camera->sceneObject().AddComponent<PostProcessStack>();
    stack->SetProfile(engine::Asset::Make<engine::PostProcessProfile>("profile"));
    stack->CheckDisableBehavior();
    Frames(1);  // the first frame of a world takes no time
  }
  // Dereferences without a check, so it must not be called once a test has taken the profile away.
  engine::PostProcessProfile& profile() const { return *stack->profile(); }
  // An effect component on an object that starts inactive, so that its settings are in place when it wakes.
  template <class T>
  T* Sleeping(const char* name) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetActive(false);
    return object->AddComponent<T>();
  }

  engine::Camera* camera = nullptr;
  PostProcessStack* stack = nullptr;
};

TEST_F(PostEffectTest, TheStackIsOnExactlyWhileAnEffectIsOnOrOverridden) {
  EXPECT_FALSE(stack->enabled());
  stack->SetBloomActive(true);
  EXPECT_TRUE(stack->enabled());
  stack->SetBloomActive(false);
  EXPECT_FALSE(stack->enabled());
  // The override is written straight into the profile. The switch after it turns nothing on, so
  // the override alone can account for the stack being on.
  profile().colorGrading.SetOverride(true);
  stack->SetRadialBlurActive(false);
  EXPECT_TRUE(stack->enabled()) << "an overridden colour grading keeps it on";
  const int enables = stack->enableCount();
  stack->SetWaterWaveActive(true);
  EXPECT_EQ(stack->enableCount(), enables + 1) << "a switch on a running stack runs its disable and enable";

  auto* bare = engine::SceneObject::Create("Bare")->AddComponent<PostProcessStack>();
  bare->SetBloomActive(true);
  EXPECT_FALSE(bare->enabled()) << "no profile, no stack";
  EXPECT_FALSE(bare->IsBloomActive());
}

TEST_F(PostEffectTest, BufferSizesFollowTheSourceAndTheBloomTier) {
  using engine::PixelSize;
  // The height is set to 512 and the width follows the source's shape: 1920 * 512 / 1080 = 910.2,
  // cut to 910. With the flag set the width is 512 and the height stays the source's 1080. A
  // source of height 0 gives width 0 rather than a division by zero.
  EXPECT_EQ(PostProcessStack::EffectBufferSize(1920, 1080, false), (PixelSize{910, 512}));
  EXPECT_EQ(PostProcessStack::EffectBufferSize(1920, 1080, true), (PixelSize{512, 1080}));
  EXPECT_EQ(PostProcessStack::EffectBufferSize(1920, 0, false), (PixelSize{0, 512}));
  const struct {
    RenderQuality quality;
    PixelSize first;
    int iterations;
  } cases[] = {{RenderQuality::LOW, {455, 256}, 2},
               {RenderQuality::MEDIUM, {455, 256}, 2},
               {RenderQuality::HIGH, {910, 512}, 3},
               {RenderQuality::PERFECT, {910, 512}, 4}};
  auto* setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
  for (const auto& c : cases) {
    setting->renderQuality = c.quality;
    const engine::BloomTier tier = PostProcessStack::CurrentBloomTier();
    EXPECT_EQ(PostProcessStack::BloomBufferSize(1920, 1080, tier), c.first) << int(c.quality);
    EXPECT_EQ(tier.iterations, c.iterations) << int(c.quality);
  }
  setting->SetEnabled(false);
  EXPECT_EQ(PostProcessStack::CurrentBloomTier().sampleScale, 2) << "no render settings: the middle tier";
}

// At 0.125 s a frame the first frame is half of the 0.25 s fade, so the strength is 1.5 of 3. The
// later looks fall on frames 3, 8 and 11. The three times add up to 1 s or 8 frames, but in frame
// 8 the strength is still full: passing from one stage to the next takes frames of its own, so a
// change in how stages hand over shifts these counts.
TEST_F(PostEffectTest, ARadialBlurFadesInHoldsFadesOutAndSwitchesItselfOff) {
  auto* blur = Sleeping<RadialBlurEffect>("Blur");
  blur->blurFadeInTime = 0.25f;
  blur->blurShowTime = 0.5f;
  blur->blurFadeOutTime = 0.25f;
  EXPECT_EQ(blur->step(), RadialBlurEffect::RadialBlurStep::Stop) << "a fresh component waits for its enable";
  blur->sceneObject().SetActive(true);
  Frames(1, kStep);
  EXPECT_TRUE(profile().radialBlur.enabled());
  EXPECT_TRUE(stack->enabled());
  EXPECT_FLOAT_EQ(profile().radialBlur.settings.strength, 1.5f);
  Frames(2, kStep);
  EXPECT_EQ(blur->step(), RadialBlurEffect::RadialBlurStep::Show);
  EXPECT_FLOAT_EQ(profile().radialBlur.settings.strength, 3);
  EXPECT_FLOAT_EQ(profile().radialBlur.settings.sampleDistance, 0.2f);
  Frames(5, kStep);
  EXPECT_EQ(blur->step(), RadialBlurEffect::RadialBlurStep::FadeOut);
  EXPECT_FLOAT_EQ(profile().radialBlur.settings.strength, 3) << "the show's last frame keeps the values";
  Frames(3, kStep);
  EXPECT_EQ(blur->step(), RadialBlurEffect::RadialBlurStep::Stop);
  EXPECT_EQ(profile().radialBlur.settings.strength, 0);
  EXPECT_FALSE(profile().radialBlur.enabled());
  EXPECT_FALSE(stack->enabled());
}

TEST_F(PostEffectTest, BlurQualityGateVariantAndMissingStacks) {
  auto* setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
  setting->renderQuality = RenderQuality::LOW;
  auto* low = Sleeping<RadialBlurEffect>("Low");
  low->sceneObject().SetActive(true);
  Frames(3, kStep);
  EXPECT_FALSE(profile().radialBlur.enabled()) << "nothing plays at LOW";
  setting->renderQuality = RenderQuality::HIGH;

  // Two effects of different variants share the stack: each start sets its own.
  auto* sideways = Sleeping<RadialBlurEffect>("Sideways");
  sideways->isHorizonlBlur = true;
  auto* round = Sleeping<RadialBlurEffect>("Round");
  round->sceneObject().SetActive(true);
  Frames(1, kStep);
  EXPECT_FALSE(stack->isHorizontalBlur());
  sideways->sceneObject().SetActive(true);
  Frames(1, kStep);
  EXPECT_TRUE(stack->isHorizontalBlur());
  // Off and on again restarts the effect, and the restart must take the shared variant back from
  // the sideways one.
  round->sceneObject().SetActive(false);
  round->sceneObject().SetActive(true);
  Frames(1, kStep);
  EXPECT_FALSE(stack->isHorizontalBlur());

  // A stack whose profile has not come yet counts as none; a destroyed camera leaves nothing to drive.
  stack->SetProfile(nullptr);
  Frames(2, kStep);
  // The stack goes with its camera, so the fixture's camera and stack pointers dangle from here on
  // and nothing below may use them.
  engine::DestroyImmediate(&camera->sceneObject());
  auto* wave = Sleeping<WaterWaveEffect>("Wave");
  wave->sceneObject().SetActive(true);
  Frames(2, kStep);
  EXPECT_EQ(wave->currentStrength(), 0);
}

// Unlike RadialBlurEffect, the timeline drives the camera it is given and does not switch itself
// off: after 9 frames, well past its 0.5 s, the strength is 0 but the step is still FadeOut and
// the blur enabled. Disabling the component is what ends it.
TEST_F(PostEffectTest, ATimelineBlurStaysOnAtRestUntilDisabled) {
  auto* timeline = Sleeping<RadialBlurTimeline>("Cut");
  timeline->customeCamera = camera;
  timeline->blurFadeInTime = 0;
  timeline->blurShowTime = 0.25f;
  timeline->blurFadeOutTime = 0.25f;
  timeline->sceneObject().SetActive(true);
  Frames(1, kStep);
  EXPECT_EQ(profile().radialBlur.settings.strength, 3) << "a fade of 0 arrives in one frame";
  Frames(8, kStep);
  EXPECT_EQ(timeline->step(), RadialBlurTimeline::RadialBlurStep::FadeOut);
  EXPECT_EQ(profile().radialBlur.settings.strength, 0);
  EXPECT_TRUE(profile().radialBlur.enabled());
  timeline->SetEnabled(false);
  EXPECT_FALSE(profile().radialBlur.enabled());
  timeline->customeCamera = nullptr;
  timeline->SetEnabled(true);
  Frames(2, kStep);
}

// The strength falls by 3 a second: 1.5 is left after 4 frames and 0 after 8. The end is noticed
// in frame 9, which deactivates the whole object, not just the component.
TEST_F(PostEffectTest, AWaterWaveFadesOutThenPutsItsObjectAway) {
  auto* wave = Sleeping<WaterWaveEffect>("Wave");
  wave->sceneObject().SetActive(true);
  EXPECT_EQ(profile().waterWave.settings.waterWaveDistance, 18);
  EXPECT_EQ(profile().waterWave.settings.waterWaveStrength, 3);
  const int enables = stack->enableCount();
  Frames(4, kStep);
  EXPECT_FLOAT_EQ(profile().waterWave.settings.waterWaveStrength, 1.5f);
  EXPECT_EQ(stack->enableCount(), enables + 4) << "re-switched every frame";
  Frames(4, kStep);
  EXPECT_TRUE(wave->sceneObject().activeFlag()) << "0 left, ended in the next frame";
  Frames(1, kStep);
  EXPECT_FALSE(wave->sceneObject().activeFlag());
  EXPECT_EQ(profile().waterWave.settings.waterWaveStrength, 0);
  EXPECT_FALSE(profile().waterWave.enabled());
  EXPECT_FALSE(stack->enabled());
}

TEST_F(PostEffectTest, AScreenOffsetRunsItsStages) {
  auto* offset = camera->sceneObject().AddComponent<ScreenOffset>();
  // The fifth argument is the delay: 0.5 s or 4 frames. The 1 s stages after it take 8 frames
  // each, so the fade-in ends at frame 12, the hold at 20 and the fade-out at 28.
  offset->InitParams(1, 0, 1, 1, 0.5f, 1, 1, 1);
  // (frames run, percent, stage) at 0.125 s a frame.
  using Stage = ScreenOffset::EScreenCutStage;
  // Frames are counted from the row before, not from the start. A stage is reported in the frame
  // where the one before it ends: frame 4 is already FadeIn at 0, frame 20 FadeOut still at 1.
  const struct {
    int frames;
    float percent;
    Stage stage;
  } table[] = {{3, 0, Stage::Delay},      {1, 0, Stage::FadeIn},  {4, 0.5f, Stage::FadeIn},
               {4, 1, Stage::Persistent}, {8, 1, Stage::FadeOut}, {4, 0.5f, Stage::FadeOut},
               {4, 0, Stage::Finished}};
  int at = 0;
  for (const auto& row : table) {
    Frames(row.frames, kStep);
    at += row.frames;
    EXPECT_FLOAT_EQ(offset->offsetPercent(), row.percent) << "frame " << at;
    EXPECT_EQ(offset->stage(), row.stage) << "frame " << at;
  }
  EXPECT_FALSE(offset->enabled());
  // All times are 0: a percent taken as elapsed over duration would be 0 / 0, which is NaN, so the
  // stages must pass without yielding that. InitParams also turns the finished component on again.
  offset->InitParams(1, 0, 1, 1, 0, 0, 0, 0);
  EXPECT_TRUE(offset->enabled());
  Frames(4, kStep);
  EXPECT_FALSE(std::isnan(offset->offsetPercent()));
  EXPECT_EQ(offset->stage(), Stage::Finished);
}

TEST_F(PostEffectTest, AScreenOffsetEffectPlaysOnlyAtPerfect) {
  auto* effect = Sleeping<ScreenOffsetEffect>("Cut");
  effect->sceneObject().SetActive(true);
  EXPECT_FALSE(effect->enabled()) << "no render settings";
  auto* setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
  setting->renderQuality = RenderQuality::HIGH;
  // The effect turned itself off, so it has to be enabled again to weigh the quality anew; at HIGH
  // it turns off once more and puts nothing on the camera.
  effect->SetEnabled(true);
  EXPECT_FALSE(effect->enabled());
  EXPECT_EQ(camera->GetComponent<ScreenOffset>(), nullptr);
  setting->renderQuality = RenderQuality::PERFECT;
  effect->SetEnabled(true);
  ASSERT_NE(camera->GetComponent<ScreenOffset>(), nullptr);
  EXPECT_EQ(camera->GetComponent<ScreenOffset>()->stage(), ScreenOffset::EScreenCutStage::Delay);
  effect->SetEnabled(false);
  EXPECT_FALSE(camera->GetComponent<ScreenOffset>()->enabled());

  // Without its tag the camera is no longer the main one. The quality is still PERFECT, so the
  // missing camera alone turns the effect off, with one logged message.
  camera->sceneObject().SetTag("");
  auto* lost = Sleeping<ScreenOffsetEffect>("Lost");
  const auto errors = engine::CaptureLog([&] { lost->sceneObject().SetActive(true); });
  EXPECT_FALSE(lost->enabled());
  EXPECT_EQ(errors.size(), 1u) << "no main camera to cut";
}

// ---- Drawn offscreen, with the sample's shaders ----

constexpr int kSide = 64;
constexpr uint8_t kBackground = 25;

class PostDrawTest : public PostEffectTest {
 protected:
  void SetUp() override {
    PostEffectTest::SetUp();
    LoadSampleShaders("Preload/PostFX");
    // The finder is static and one test replaces it; setting it here for each test keeps a
    // replacement from lasting into the next.
    PostProcessStack::SetShaderFinder([](const std::string& name) { return engine::Shader::Find(name); });
    engine::Camera::SetWindow(&engine::OffscreenWindow());
    camera->backgroundColor = Color(kBackground / 255.f, kBackground / 255.f, kBackground / 255.f, 1);
    // A white square in the middle of a dark picture: what the effects spread, streak and cut.
    engine::Camera::AddDrawHook([](engine::Camera&, engine::DrawContext* draw) {
      if (!draw) return;
      // Pixels 24 to 39 both ways, so (32, 32) is inside the square and (44, 32) lies past its
      // edge. The blit fills the viewport with white.
      draw->device().SetViewport({24, 24, 16, 16});
      draw->Blit(draw->white());
    });
  }
  // Runs one frame, so time goes on by 0.125 s with each picture and an effect that fades moves
  // between two calls. The pixels come back row by row, kSide to a row, and are also kept as a
  // PNG.
  std::vector<ByteColor> Draw(const std::string& picture) {
    Frames(1, kStep);
    EXPECT_EQ(engine::RenderTexture::temporaryCount(), 0) << "every temporary target is back";
    engine::GpuDevice& gpu = engine::OffscreenGpu();
    gpu.SetTarget(engine::OffscreenWindow().frame());
    auto pixels = gpu.ReadPixels({0, 0, kSide, kSide});
    engine::WritePng(engine::ArtifactPath(picture + ".png"), kSide, kSide, pixels);
    return pixels;
  }
  // Red stands for the whole pixel, since what is drawn here is grey, black or white. x and y must
  // be below kSide: the index is not checked.
  static int At(const std::vector<ByteColor>& pixels, int x, int y) {
    return pixels[size_t(y * kSide + x)].r;
  }
  // Counts pixels whose red differs by more than 8, so a result of 0 means the same within 8
  // levels, not byte for byte. b must be at least as long as a.
  static int Differing(const std::vector<ByteColor>& a, const std::vector<ByteColor>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += std::abs(a[i].r - b[i].r) > 8;
    return count;
  }
};

TEST_F(PostDrawTest, EachEffectChangesThePictureOnlyWhileOn) {
  ASSERT_EQ(engine::OffscreenWindow().width(), kSide);
  const auto plain = Draw("post_plain");
  EXPECT_EQ(At(plain, 2, 2), kBackground);
  EXPECT_EQ(At(plain, 32, 32), 255);
  EXPECT_EQ(At(plain, 44, 32), kBackground);

  profile().bloom.settings = {1, 0.5f, 0.5f};
  stack->SetBloomActive(true);
  const auto bloom = Draw("post_bloom");
  EXPECT_GT(At(bloom, 41, 32), kBackground + 10) << "bright light spills past the square";
  EXPECT_LT(std::abs(At(bloom, 1, 1) - kBackground), 6) << "and fades out far from it";
  stack->SetBloomActive(false);
  EXPECT_EQ(Differing(Draw("post_off"), plain), 0) << "off again: untouched";

  stack->SetRadialBlurActive(true);
  profile().radialBlur.settings = {1, 3};
  const auto blur = Draw("post_radial_blur");
  EXPECT_GT(At(blur, 46, 46), kBackground + 10) << "streaks run out from the square along the diagonal";
  stack->SetRadialBlurActive(false);

  // The settings {1, 3} carry over from the radial picture, so just the variant changes between
  // the two.
  stack->SetIsHorizontalBlur(true);
  stack->SetRadialBlurActive(true);
  const auto sideways = Draw("post_horizontal_blur");
  EXPECT_GT(At(sideways, 44, 32), kBackground + 10) << "smeared along the row";
  EXPECT_EQ(At(sideways, 32, 44), kBackground) << "not along the column";
  stack->SetRadialBlurActive(false);

  stack->SetWaterWaveActive(true);
  profile().waterWave.settings = {40, 10, 5};
  const auto wave = Draw("post_water_wave");
  EXPECT_GT(Differing(wave, plain), 20) << "the square's edges ripple";
  stack->SetWaterWaveActive(false);
  EXPECT_EQ(Differing(Draw("post_all_off"), plain), 0);
}

TEST_F(PostDrawTest, AMissingShaderLeavesThePictureAsItWas) {
  const auto plain = Draw("post_plain_again");
  PostProcessStack::SetShaderFinder([](const std::string& name) {
    return name == PostProcessStack::kUberShader ? nullptr : engine::Shader::Find(name);
  });
  profile().bloom.settings = {1, 0.5f, 0.5f};
  stack->SetBloomActive(true);
  EXPECT_EQ(Differing(Draw("post_no_composite"), plain), 0);
  // The finder is swapped again with bloom still on: the composite shader is back and the bloom
  // shader is gone instead, so each is tested missing alone.
  PostProcessStack::SetShaderFinder([](const std::string& name) {
    return name == PostProcessStack::kBloomShader ? nullptr : engine::Shader::Find(name);
  });
  EXPECT_EQ(Differing(Draw("post_no_bloom"), plain), 0);
}

TEST_F(PostDrawTest, TheScreenOffsetCutsThePictureWhileItRuns) {
  const auto plain = Draw("offset_plain");
  auto* offset = camera->sceneObject().AddComponent<ScreenOffset>();
  ASSERT_NE(engine::Shader::Find(ScreenOffset::SHADER_NAME), nullptr);
  // A level cut through the middle, opened at once and held.
  offset->InitParams(0.5f, 0.5f, 10, 10, 0, 0, 10, 1);
  // A frame has to run first: the material is looked for after the component has had its turn.
  Frames(1, kStep);
  ASSERT_NE(offset->material(), nullptr);
  const auto cut = Draw("offset_cut");
  EXPECT_EQ(At(cut, 32, 32), 0) << "the black band along the cut";
  EXPECT_EQ(At(cut, 2, 2), kBackground);
  EXPECT_GT(Differing(cut, plain), 100);
  offset->SetEnabled(false);
  EXPECT_EQ(Differing(Draw("offset_off"), plain), 0);
}

TEST_F(PostDrawTest, ColourGradingGradesThePictureWhileOn) {
  const auto plain = Draw("grading_plain");
  // A profile as content writes it: a master curve that halves every channel.
  engine::PostProcessProfile* halving = engine::PostProcessProfile::FromJson(
      "Halving", R"({"colorGrading": {"enabled": true, "curves": {"master": [[0, 0], [1, 0.5]]}}})");
  // Just the settings are copied. The enabled flag in the JSON stays with the other profile, so
  // the switch on the next line is still needed.
  profile().colorGrading.settings = halving->colorGrading.settings;
  stack->SetColorGradingActive(true);
  const auto halved = Draw("grading_curve");
  EXPECT_NEAR(At(halved, 32, 32), 128, 3) << "the white square";
  EXPECT_NEAR(At(halved, 2, 2), kBackground / 2, 2);

  // Cleared first, or the halving curve would grade along with the contrast. The grading stays on
  // meanwhile, so new settings must show without another switch.
  profile().colorGrading.settings = {};
  profile().colorGrading.settings.basic.contrast = 2;
  const auto contrasted = Draw("grading_contrast");
  EXPECT_EQ(At(contrasted, 32, 32), 255);
  EXPECT_EQ(At(contrasted, 2, 2), 0) << "dark grey pushed to black";

  stack->SetColorGradingActive(false);
  EXPECT_EQ(Differing(Draw("grading_off"), plain), 0) << "off again: untouched";
}

TEST_F(PostDrawTest, AHighRangePictureKeepsWhatIsBrighterThanWhiteForTheTonemapper) {
  // A square twice as bright as white in the lower left corner, beside the white one in the middle.
  auto* bright = engine::Asset::Make<engine::Shader>("Bright");
  // Writes 2.0 whatever the texture holds: a byte target clips that to 1, a half-float target
  // keeps it.
  bright->source = R"(#pragma name Test/Bright
#ifdef VERTEX
void main() { gl_Position = vec4(a_position.xy, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() { o_color = vec4(2.0, 2.0, 2.0, 1.0); }
#endif
)";
  engine::Camera::AddDrawHook([bright](engine::Camera&, engine::DrawContext* draw) {
    if (!draw) return;
    draw->device().SetViewport({4, 4, 8, 8});
    draw->Blit(draw->white(), &engine::GpuResources::ShaderOf(*bright));
  });
  profile().colorGrading.settings.tonemapper = 1;  // the filmic curve, which brings 1 down to 0.8
  stack->SetColorGradingActive(true);
  // Tonemapping comes after the picture is stored. The byte target has already made 2 into 1, so
  // both squares grade to the same level. White lands near 0.8 or 204, which leaves room up to 255
  // for the brighter square to stand out in the second picture.
  const auto bytes = Draw("grading_ldr");
  camera->allowHDR = true;
  const auto floats = Draw("grading_hdr");
  EXPECT_NEAR(At(bytes, 32, 32), At(floats, 32, 32), 4) << "white grades alike";
  EXPECT_EQ(At(bytes, 8, 8), At(bytes, 32, 32)) << "in bytes the bright square is clipped to white";
  EXPECT_GT(At(floats, 8, 8), At(floats, 32, 32) + 12) << "in half floats it stays brighter";
}

}  // namespace
}  // namespace ormo::render
