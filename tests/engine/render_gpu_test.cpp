/*
 * Draws flat quads into a 64 x 64 offscreen target and reads single pixels back to check blending,
 * masks, depth, failed shaders, texture copies and fragment counts. The fixture borrows a shared
 * device and draw context, then sets its own target, clears it and maps one unit to one pixel, so
 * expected values follow from simple arithmetic. Reads and draws go to whichever target is
 * current, which a test may change. The last two tests need no fixture and cover PNG coding and
 * textures that put off decoding.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/draw_context.h"
#include "engine/render/image.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

using testing::HasSubstr;

class RenderGpu : public testing::Test {
 protected:
  GpuDevice& device = OffscreenGpu();
  DrawContext& draw = OffscreenDraw();
  GpuRenderTarget target{64, 64};

  void SetUp() override {
    // Clear works on the current target, so the target has to be set first.
    device.SetTarget(&target);
    device.Clear(true, true, kBlack);
    // Pixels map to canvas units one to one, origin at the lower left.
    draw.SetCamera(Matrix4x4(1), glm::orthoLH_NO(0.f, 64.f, 0.f, 64.f, -1.f, 1.f), Vector3(0), {64, 64}, 0);
  }

  // The device outlives the fixture's target.
  void TearDown() override { device.SetTarget(nullptr); }

  CompiledShader& Shader(std::string_view name) {
    // The first request for a name leaves an empty entry here, which is then filled; later
    // requests return the same shader. Returned references stay valid as more shaders are added.
    auto& shader = shaders_[std::string(name)];
    if (!shader)
      shader = std::make_unique<CompiledShader>(ShaderSource::Parse(name, BuiltinShaderCode(name)));
    return *shader;
  }

  void Quad(float x0, float y0, float x1, float y1, ByteColor color, CompiledShader& shader,
            const RenderState* state = nullptr, const ShaderProperties* material = nullptr) {
    GpuVertex v[4];
    const Vector2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};  // clockwise from upper left
    for (int i = 0; i < 4; ++i) {
      v[i].position = Vector3(corners[i], 0);
      v[i].color = color;
      // Gives (0, 1), (1, 1), (1, 0) and (0, 0) in corner order, so v grows upwards like y.
      v[i].uv0 = {i == 1 || i == 2, i < 2};
    }
    const uint32_t indices[] = {0, 1, 2, 2, 3, 0};
    // The draw item holds only a plain pointer, so the fixture keeps each mesh until the test
    // ends.
    meshes_.push_back(std::make_unique<GpuMesh>());
    meshes_.back()->Upload(v, indices);
    DrawItem item;
    item.mesh = meshes_.back().get();
    item.shader = &shader;
    item.state = state;
    item.material = material;
    draw.Draw(item);
  }

  // Reads the target that is current at the time, with y counted from the bottom.
  ByteColor At(int x, int y) { return device.ReadPixels({x, y, 1, 1})[0]; }

  std::map<std::string, std::unique_ptr<CompiledShader>> shaders_;
  std::vector<std::unique_ptr<GpuMesh>> meshes_;
};

TEST_F(RenderGpu, LaterDrawsCoverEarlierOnesAndAlphaBlends) {
  Quad(0, 0, 40, 40, {255, 0, 0, 255}, Shader(kShaderUi));
  Quad(20, 20, 60, 60, {0, 0, 255, 128}, Shader(kShaderUi));
  EXPECT_EQ(At(10, 10), (ByteColor{255, 0, 0, 255}));
  // Alpha 128 of 255 is about 0.502, so blue gives 255 x 0.502 = 128 and the red beneath keeps 255
  // x 0.498 = 127. Over black the same blue is 128 with no red.
  const ByteColor mixed = At(30, 30);
  EXPECT_NEAR(mixed.r, 127, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  const ByteColor over_black = At(50, 50);
  EXPECT_NEAR(over_black.b, 128, 2);
  EXPECT_EQ(over_black.r, 0);
  WritePng(ArtifactPath("render_blend.png"), 64, 64, device.ReadPixels({0, 0, 64, 64}));
}

TEST_F(RenderGpu, StencilAndScissorKeepDrawsInsideTheirMask) {
  // Write 1 into the stencil where the mask is, drawing no colour; then draw only where it is 1.
  RenderState mask = Shader(kShaderUi).source().state;
  mask.color_mask = 0;
  mask.stencil = {true, 1, 0xff, 0xff, CompareFunction::Always, StencilOp::Replace};
  Quad(10, 10, 30, 30, {255, 255, 255, 255}, Shader(kShaderUi), &mask);
  RenderState masked = Shader(kShaderUi).source().state;
  // The write mask of 0 leaves the stencil as the mask drew it while this quad is tested against
  // it.
  masked.stencil = {true, 1, 0xff, 0, CompareFunction::Equal};
  Quad(0, 0, 64, 64, {0, 255, 0, 255}, Shader(kShaderUi), &masked);
  EXPECT_EQ(At(20, 20), (ByteColor{0, 255, 0, 255}));
  EXPECT_EQ(At(5, 5), (ByteColor{0, 0, 0, 255}));

  RenderState scissor = Shader(kShaderUi).source().state;
  scissor.scissor = true;
  // Position and size, so it covers 40 to 50 both ways: 45 is inside and 55 outside.
  scissor.scissor_rect = {40, 40, 10, 10};
  Quad(0, 0, 64, 64, {255, 0, 0, 255}, Shader(kShaderUi), &scissor);
  EXPECT_EQ(At(45, 45), (ByteColor{255, 0, 0, 255}));
  EXPECT_EQ(At(55, 55), (ByteColor{0, 0, 0, 255}));
  EXPECT_EQ(At(20, 20), (ByteColor{0, 255, 0, 255}));
}

TEST_F(RenderGpu, DepthTestHidesWhatIsBehind) {
  RenderState opaque;
  auto& shader = Shader(kShaderUnlitColor);
  ShaderProperties near_red, far_green;
  near_red.Set("_Color", Color{1, 0, 0, 1});
  far_green.Set("_Color", Color{0, 1, 0, 1});
  GpuVertex v[4];
  const auto quad_at = [&](float z, const ShaderProperties& color) {
    const Vector2 corners[4] = {{0, 64}, {64, 64}, {64, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) v[i].position = Vector3(corners[i], z);
    const uint32_t indices[] = {0, 1, 2, 2, 3, 0};
    meshes_.push_back(std::make_unique<GpuMesh>());
    meshes_.back()->Upload(v, indices);
    DrawItem item{meshes_.back().get(), &shader};
    item.material = &color;
    draw.Draw(item);
  };
  // The near quad goes first, so without a depth test the later green would cover it. With this
  // projection z = -0.5 lands at depth 0.25 and z = 0.5 at 0.75.
  quad_at(-0.5f, near_red);
  quad_at(0.5f, far_green);  // farther along +z, drawn later, hidden
  EXPECT_EQ(At(32, 32), (ByteColor{255, 0, 0, 255}));
}

TEST_F(RenderGpu, AShaderThatDoesNotCompileLogsItsNameOnceAndDrawsMagenta) {
  const auto logged = CaptureLog([&] {
    // The fragment code uses a name that is declared nowhere, so compiling must fail.
    CompiledShader broken(ShaderSource::Parse(
        "Broken/Thing", "#ifdef FRAGMENT\nout vec4 o; void main() { o = nope; }\n#endif\n"));
    Quad(0, 0, 64, 64, {255, 255, 255, 255}, broken);
    // The failure is remembered: a second draw neither logs again nor leaves the quad out.
    Quad(0, 0, 64, 64, {255, 255, 255, 255}, broken);
    EXPECT_TRUE(broken.failed());
  });
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_THAT(logged[0], HasSubstr("Broken/Thing"));
  EXPECT_EQ(At(32, 32), (ByteColor{255, 0, 255, 255}));
}

TEST_F(RenderGpu, TexturesSampleAndCopyRegionsOnTheGpu) {
  // A 2 x 2 texture, rows bottom first: red, green / blue, white.
  const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  GpuTexture source(2, 2, PixelFormat::RGBA8, texels);
  // Point sampling returns texels unmixed, so the colours can be compared exactly.
  source.SetSampling(FilterMode::Point, WrapMode::Clamp, WrapMode::Clamp);
  GpuTexture atlas(8, 8, PixelFormat::RGBA8);
  atlas.SetSampling(FilterMode::Point, WrapMode::Clamp, WrapMode::Clamp);
  // The four texels land at x = 4 and 5, y = 6 and 7, which puts white, the upper right one, at
  // (5, 7).
  device.CopyTexture(source, atlas, 4, 6);

  // As large as the atlas, so the blit puts one texel on each pixel.
  GpuRenderTarget readback(8, 8, PixelFormat::RGBA8, 0);
  device.SetTarget(&readback);
  draw.Blit(atlas);
  EXPECT_EQ(At(4, 6), (ByteColor{255, 0, 0, 255}));
  EXPECT_EQ(At(5, 6), (ByteColor{0, 255, 0, 255}));
  EXPECT_EQ(At(5, 7), (ByteColor{255, 255, 255, 255}));
  // A region must fit whole: 7 + 2 = 9 is past the edge at 8. Formats must agree too, as the A8
  // copy below shows.
  EXPECT_THROW(device.CopyTexture(source, atlas, 7, 7), Error);
  GpuTexture alpha(2, 2, PixelFormat::A8);
  EXPECT_THROW(device.CopyTexture(source, alpha, 0, 0), Error);
}

TEST_F(RenderGpu, CountingFragmentsCountsEveryRasterisedOneAndLeavesThePictureAsItWas) {
  Quad(0, 0, 8, 8, {255, 0, 0, 255}, Shader(kShaderUi));  // built before counting: built again below
  // -1 means counting is off, which keeps it apart from a true count of 0.
  EXPECT_EQ(device.ReadFragments(), -1) << "not counting";
  ASSERT_TRUE(device.CountFragments(true)) << device.facts().version;
  device.ResetCounters();
  Quad(0, 0, 40, 40, {255, 0, 0, 255}, Shader(kShaderUi));
  EXPECT_EQ(device.ReadFragments(), 40 * 40);
  // Another 1600, including the 20 x 20 area both quads share, which makes 3200.
  Quad(20, 20, 60, 60, {0, 0, 255, 128}, Shader(kShaderUi));
  EXPECT_EQ(device.ReadFragments(), 2 * 40 * 40) << "blended over, counted again";
  // Only 50 to 64 lies on the target, so this adds 14 x 14 = 196.
  Quad(50, 50, 90, 90, {0, 255, 0, 255}, Shader(kShaderUi));
  EXPECT_EQ(device.ReadFragments(), 2 * 40 * 40 + 14 * 14) << "clipped to the target";
  RenderState scissor = Shader(kShaderUi).source().state;
  scissor.scissor = true;
  scissor.scissor_rect = {0, 50, 10, 10};
  Quad(0, 0, 64, 64, {0, 255, 0, 255}, Shader(kShaderUi), &scissor);
  EXPECT_EQ(device.ReadFragments(), 2 * 40 * 40 + 14 * 14 + 10 * 10) << "clipped to the scissor";
  Quad(0, 0, 64, 64, {255, 255, 255, 0}, Shader(kShaderUi));  // the shader discards every one
  EXPECT_EQ(device.ReadFragments(), 2 * 40 * 40 + 14 * 14 + 10 * 10 + 64 * 64) << "counted before discard";
  // The first quad was drawn before the reset, so five remain.
  EXPECT_EQ(device.counters().draw_calls, 5);

  EXPECT_EQ(At(10, 10), (ByteColor{255, 0, 0, 255}));
  EXPECT_NEAR(At(30, 30).r, 127, 2);
  EXPECT_NEAR(At(30, 30).b, 128, 2);
  EXPECT_EQ(At(55, 55), (ByteColor{0, 255, 0, 255}));
  EXPECT_EQ(At(5, 55), (ByteColor{0, 255, 0, 255}));
  // Just right of the scissor, which ends at x = 10, and not covered by any other visible quad.
  EXPECT_EQ(At(15, 55), (ByteColor{0, 0, 0, 255}));

  device.ResetCounters();
  // A reset zeroes the count but leaves counting on, hence 0 and not -1.
  EXPECT_EQ(device.ReadFragments(), 0);
  device.CountFragments(false);
  Quad(0, 0, 8, 8, {0, 0, 255, 255}, Shader(kShaderUi));
  EXPECT_EQ(device.ReadFragments(), -1);
  EXPECT_EQ(At(4, 4), (ByteColor{0, 0, 255, 255})) << "drawn again by the program that does not count";
}

TEST(RenderImage, PngRoundTripsAndJunkIsNoPicture) {
  std::vector<ByteColor> pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {9, 9, 9, 0}};
  const auto png = EncodePng(2, 2, pixels);
  const auto image = DecodeImage(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->format, PixelFormat::RGBA8);
  // Eight bytes are the first row. Green keeps 255 beside its alpha of 128, so colours are not
  // multiplied by alpha on the way.
  EXPECT_EQ(std::vector<uint8_t>(image->pixels.begin(), image->pixels.begin() + 8),
            (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128}));
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(DecodeImage(junk));
  EXPECT_FALSE(DecodeImage({}));
  // The first half of a valid file is refused as a whole, not returned as a partial picture.
  EXPECT_FALSE(DecodeImage(std::span(png).first(png.size() / 2)));
}

// A picture loaded from its file is decoded when its pixels are first wanted; its size is known at once, and
// a file whose header reads but whose body is cut is an error when it is decoded, never a crash.
TEST(RenderImage, APictureLoadedFromItsFileIsDecodedWhenItsPixelsAreWanted) {
  std::vector<ByteColor> pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {9, 9, 9, 0}};
  const std::vector<uint8_t> png = EncodePng(2, 2, pixels);
  auto* texture = Asset::Make<Texture>("picture");
  ASSERT_TRUE(texture->LoadImage(png));
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(texture->height, 2);
  EXPECT_TRUE(texture->encoded());
  // This read is what triggers the decoding, so encoded() turns false after it. Pixel (1, 0) is
  // the second one given to EncodePng.
  EXPECT_EQ(texture->GetPixel(1, 0), (ByteColor{0, 255, 0, 128}));
  EXPECT_FALSE(texture->encoded());
  // 2 x 2 pixels of 4 bytes each.
  EXPECT_EQ(texture->pixels().size(), 16u);

  const uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(texture->LoadImage(junk));
  EXPECT_EQ(texture->GetPixel(1, 0), (ByteColor{0, 255, 0, 128})) << "a refused file leaves the picture";

  // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and checksum 4.
  ASSERT_GT(png.size() / 2, 33u) << "the cut keeps the signature and the header chunk";
  // Accepted, because loading needs only the header; the damage comes to light at the first
  // GetPixel.
  ASSERT_TRUE(texture->LoadImage(std::span(png).first(png.size() / 2)));
  const std::vector<std::string> log = CaptureLog([&] {
    // A failed decode gives transparent black and a log entry, not an exception, and leaves no
    // pixels of the earlier picture behind.
    EXPECT_EQ(texture->GetPixel(0, 0), (ByteColor{0, 0, 0, 0}));
  });
  EXPECT_THAT(log, testing::Contains(HasSubstr("the picture of texture \"picture\" is damaged")));
  EXPECT_TRUE(texture->pixels().empty());
  Asset::Unload(texture);
}

}  // namespace
}  // namespace ormo::engine
