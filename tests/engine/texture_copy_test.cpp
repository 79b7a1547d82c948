// Copies of textures into regions of others: on the GPU when a graphics context exists, leaving the
// destination's own pixels alone, and into the textures' pixels when nothing is drawn.
#include "engine/render/texture_copy.h"

#include <gmock/gmock.h>

#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/render_texture.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

// Every texel gets the same four bytes, so the order of rows has no effect. Point filtering keeps
// colours exact when the texture is drawn.
Texture& Filled(int width, int height, ByteColor color) {
  auto* texture = Asset::Make<Texture>("filled");
  texture->width = width;
  texture->height = height;
  texture->filter = FilterMode::Point;
  for (int i = 0; i < width * height; ++i)
    texture->pixels().insert(texture->pixels().end(), {color.r, color.g, color.b, color.a});
  return *texture;
}

// Has a size but no pixel data. The GPU test relies on that: pixels() still being empty afterwards
// shows that the copy did not go through them.
Texture& Blank(int width, int height) {
  auto* texture = Asset::Make<Texture>("atlas");
  texture->width = width;
  texture->height = height;
  texture->filter = FilterMode::Point;
  return *texture;
}

constexpr ByteColor kRed{255, 0, 0, 255};
constexpr ByteColor kBlue{0, 0, 255, 255};

TEST(TextureCopy, WithoutAContextThePixelsAreCopied) {
  Camera::SetWindow(nullptr);
  Texture& atlas = Blank(8, 8);
  // Covers columns 4 to 5 and rows 6 to 7, so it ends exactly at the edge of the 8 x 8 atlas.
  // Starting at 7, as below, it would need a ninth column and row.
  TextureCopy::Copy(Filled(2, 2, kRed), atlas, 4, 6);
  EXPECT_EQ(atlas.GetPixel(4, 6), kRed);
  EXPECT_EQ(atlas.GetPixel(5, 7), kRed);
  EXPECT_EQ(atlas.GetPixel(3, 6).a, 0);
  EXPECT_THROW(TextureCopy::Copy(Filled(2, 2, kRed), atlas, 7, 7), Error) << "past the edge";
  EXPECT_THROW(TextureCopy::Copy(*RenderTexture::Create(2, 2, 0, PixelFormat::RGB8), atlas, 0, 0), Error)
      << "another pixel format";
  EXPECT_TRUE(TextureCopy::Supported());
}

TEST(TextureCopy, WithAContextTheCopyRunsOnTheGpu) {
  Camera::SetWindow(&OffscreenWindow());
  GpuDevice& device = OffscreenGpu();
  Texture& atlas = Blank(8, 8);
  TextureCopy::Copy(Filled(2, 2, kRed), atlas, 0, 0);
  TextureCopy::Copy(Filled(2, 2, kBlue), atlas, 6, 6);
  EXPECT_TRUE(atlas.pixels().empty()) << "no texel passed through the processor";

  // As large as the atlas, so that the blit puts one texel on each pixel.
  GpuRenderTarget readback(8, 8, PixelFormat::RGBA8, 0);
  device.SetTarget(&readback);
  OffscreenDraw().Blit(GpuResources::TextureOf(atlas));
  EXPECT_EQ(device.ReadPixels({1, 1, 1, 1})[0], kRed);
  EXPECT_EQ(device.ReadPixels({7, 7, 1, 1})[0], kBlue);
  // The device outlives this test, so it must let go of the target before readback is destroyed.
  // The window is unset as well, since Camera holds it for every test.
  device.SetTarget(nullptr);
  Camera::SetWindow(nullptr);
}

}  // namespace
}  // namespace ormo::engine
