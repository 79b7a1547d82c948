/*
 * Checks the vertices built for plain, sliced and filled images, then draws batches of such quads
 * off screen and compares pixels and draw counts. The mesh builders append four vertices per quad
 * to a vector, and CanvasBatch takes these vectors along with a draw state and a matrix. A batch
 * is filled between Begin and End and only then drawn by the fixture into a target, where one
 * canvas unit is one pixel.
 */
#include <gmock/gmock.h>

#include "engine/render/builtin_shaders.h"
#include "engine/render/image.h"
#include "engine/ui/canvas_batch.h"
#include "engine/ui/image_mesh.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

constexpr ByteColor kRed{255, 0, 0, 255};

// Sums absolute areas, so the winding of a quad has no effect, a collapsed quad adds nothing and
// overlapping quads count twice. A total equal to the rectangle's area therefore speaks against
// both gaps and overlaps.
float Area(const std::vector<UIVertex>& quads) {
  float area = 0;  // each quad as the two triangles 0-1-2 and 2-3-0
  const auto triangle = [](const Vector3& a, const Vector3& b, const Vector3& c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  };
  // Written as q + 3 < size because size - 3 would wrap around on an empty vector. A filled image
  // with amount 0 may leave it empty.
  for (size_t q = 0; q + 3 < quads.size(); q += 4) {
    area += triangle(quads[q].position, quads[q + 1].position, quads[q + 2].position);
    area += triangle(quads[q + 2].position, quads[q + 3].position, quads[q].position);
  }
  return area;
}

TEST(UiKitMesh, QuadsRunFromTheUpperLeftClockwise) {
  std::vector<UIVertex> out;
  AppendQuad(out, {0, 0, 10, 20}, {0, 0, 1, 1}, kRed);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].position, Vector3(0, 20, 0));
  EXPECT_EQ(out[1].position, Vector3(10, 20, 0));
  EXPECT_EQ(out[2].position, Vector3(10, 0, 0));
  EXPECT_EQ(out[3].position, Vector3(0, 0, 0));
  // Texture v runs upwards like y, so the upper left vertex gets v = 1.
  EXPECT_EQ(out[0].uv0, Vector2(0, 1));
}

TEST(UiKitMesh, SlicedBordersKeepTheirSizeAndShrinkWhenTheyDoNotFit) {
  // A 40 x 40 picture with borders of 10, so each border takes 10 / 40 = 0.25 of the texture.
  SpriteFrame sprite{{0, 0, 1, 1}, {40, 40}, {10, 10, 10, 10}, 1};
  std::vector<UIVertex> out;
  BuildSlicedImage(out, {0, 0, 100, 60}, sprite, kRed);
  ASSERT_EQ(out.size(), 9u * 4);
  EXPECT_EQ(out[0].position, Vector3(0, 60, 0));  // upper left corner piece
  EXPECT_EQ(out[1].position, Vector3(10, 60, 0));
  EXPECT_EQ(out[1].uv0, Vector2(0.25f, 1));
  EXPECT_FLOAT_EQ(Area(out), 6000);
  // The builders append, so the vector must be emptied before each count or area check.
  out.clear();
  // The last argument leaves out the centre piece, which makes eight quads of the nine.
  BuildSlicedImage(out, {0, 0, 100, 60}, sprite, kRed, false);
  EXPECT_EQ(out.size(), 8u * 4);
  out.clear();
  // Left and right borders need 10 + 10 = 20 in a width of 10, so both shrink by half and the
  // corner piece ends at x = 5.
  BuildSlicedImage(out, {0, 0, 10, 10}, sprite, kRed);  // borders of 20 in a box of 10
  EXPECT_FLOAT_EQ(Area(out), 100);
  EXPECT_EQ(out[1].position.x, 5);
}

TEST(UiKitMesh, FilledImagesCoverTheirShareOfTheRectangle) {
  SpriteFrame sprite{{0, 0, 1, 1}, {10, 10}};
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount, area;
  };
  // The rectangle's area is 100, so each expected area is the amount times 100. For the radial
  // methods that holds only because these amounts cut a square along its lines of symmetry: half
  // of a 90 degree sweep, for instance, ends on the diagonal and covers 50.
  for (const Case& c :
       {Case{FillMethod::Horizontal, 0, true, 0.3f, 30}, Case{FillMethod::Vertical, 1, true, 0.5f, 50},
        Case{FillMethod::Radial360, 0, true, 0.25f, 25}, Case{FillMethod::Radial360, 2, false, 0.75f, 75},
        Case{FillMethod::Radial180, 0, true, 0.5f, 50}, Case{FillMethod::Radial90, 0, true, 0.5f, 50},
        Case{FillMethod::Radial90, 2, false, 1, 100}, Case{FillMethod::Radial360, 0, true, 0, 0}}) {
    std::vector<UIVertex> out;
    BuildFilledImage(out, {0, 0, 10, 10}, sprite, kRed, {c.method, c.origin, c.amount, c.clockwise});
    EXPECT_NEAR(Area(out), c.area, 1e-3f) << int(c.method) << " " << c.origin << " " << c.amount;
  }
  // The fill turns with the angle, not the area. A clockwise quarter from the bottom covers the lower left of
  // the centre.
  std::vector<UIVertex> out;
  BuildFilledImage(out, {0, 0, 10, 10}, sprite, kRed, {FillMethod::Radial360, 0, 0.25f, true});
  for (const auto& v : out) EXPECT_LE(v.position.x, 5 + 1e-4f);
  for (const auto& v : out) EXPECT_LE(v.position.y, 5 + 1e-4f);
  out.clear();
  // Origin 1 fills from the right: 0.3 of a width of 10 covers x 7 to 10, and the texture is cut
  // at 0.7 to match instead of being squeezed.
  BuildFilledImage(out, {0, 0, 10, 10}, sprite, kRed, {FillMethod::Horizontal, 1, 0.3f});
  EXPECT_EQ(out[0].position.x, 7);
  EXPECT_FLOAT_EQ(out[0].uv0.x, 0.7f);
}

class UiKitBatch : public testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so this one has to stay above the
  // shader and the batch.
  GpuDevice& device = OffscreenGpu();  // makes the context current before anything touches the GPU
  CompiledShader shader{ShaderSource::Parse(kShaderUi, BuiltinShaderCode(kShaderUi))};
  CanvasBatch batch;

  // The device outlives the tests' targets.
  void TearDown() override { OffscreenGpu().SetTarget(nullptr); }

  // Leaves the target bound, so that ReadPixels afterwards reads what was drawn. The projection
  // puts (0, 0) at the lower left and maps canvas units to pixels one to one.
  void DrawInto(GpuRenderTarget& target) {
    OffscreenGpu().SetTarget(&target);
    OffscreenGpu().Clear(true, true, kBlack);
    OffscreenDraw().SetCamera(
        Matrix4x4(1), glm::orthoLH_NO(0.f, float(target.width()), 0.f, float(target.height()), -1.f, 1.f),
        Vector3(0), {target.width(), target.height()}, 0);
    // Reset just before the draw, so the counters hold the batch's work alone.
    OffscreenGpu().ResetCounters();
    batch.Draw(OffscreenDraw(), Matrix4x4(1));
  }
};

TEST_F(UiKitBatch, ImagesSharingATextureAreOneDrawAndAnotherTextureStartsTheNext) {
  const uint8_t texel[] = {255, 255, 255, 255};
  GpuTexture atlas(1, 1, PixelFormat::RGBA8, texel), other(1, 1, PixelFormat::RGBA8, texel);
  std::vector<UIVertex> quad;
  AppendQuad(quad, {0, 0, 2, 2}, {0, 0, 1, 1}, kRed);
  batch.Begin();
  // 32 images of 2 x 2 fill each row of the 64 pixel target; i / 32 is an integer division that
  // gives the row.
  for (int i = 0; i < 500; ++i)
    batch.Add({&shader, nullptr, &atlas}, quad,
              glm::translate(Matrix4x4(1), Vector3(i % 32 * 2, i / 32 * 2, 0)));
  batch.Add({&shader, nullptr, &other}, quad, Matrix4x4(1));
  // The atlas comes back after another texture. Joining the first batch would change the drawing
  // order, so it starts a third.
  batch.Add({&shader, nullptr, &atlas}, quad, Matrix4x4(1));
  batch.End();
  EXPECT_EQ(batch.batches().size(), 3u);
  // Each quad is two triangles, hence six indices.
  EXPECT_EQ(batch.batches()[0].index_count, 500 * 6);
  GpuRenderTarget target(64, 64);
  DrawInto(target);
  EXPECT_EQ(OffscreenGpu().counters().draw_calls, 3);
  // Pixel (63, 20) lies in column 31 of row 10, which is image 10 * 32 + 31 = 351 of the 500.
  EXPECT_EQ(OffscreenGpu().ReadPixels({63, 20, 1, 1})[0], kRed);  // the 32nd image of the 11th row
}

TEST_F(UiKitBatch, PicturesCutFromOneSheetDrawWhatTheirOwnTexturesDrewInOneDraw) {
  // Four 4 x 4 pictures of their own, and a sheet that holds them in its quarters.
  constexpr int kSide = 4, kSheet = 2 * kSide;
  std::vector<std::vector<uint8_t>> own(4, std::vector<uint8_t>(kSide * kSide * 4));
  std::vector<uint8_t> sheet(kSheet * kSheet * 4);
  for (int p = 0; p < 4; ++p) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // The colour depends on the picture and on both coordinates, so a swapped, flipped or
        // shifted picture would change the pixels. The largest values stay within a byte, for
        // example 40 * 3 + 9 * 3 = 147.
        const uint8_t texel[] = {uint8_t(40 * p + 9 * x), uint8_t(200 - 30 * y), uint8_t(17 * (x ^ y)),
                                 uint8_t(255 - 20 * p)};
        std::copy(texel, texel + 4, own[p].begin() + (y * kSide + x) * 4);
        // Picture p goes to column p % 2 and row p / 2 of the sheet: picture 3 starts at texel (4,
        // 4). The uv rectangles in `draw` must follow the same layout, where picture 3 starts at
        // (0.5, 0.5).
        const int sx = p % 2 * kSide + x, sy = p / 2 * kSide + y;
        std::copy(texel, texel + 4, sheet.begin() + (sy * kSheet + sx) * 4);
      }
    }
  }
  std::vector<std::unique_ptr<GpuTexture>> textures;
  for (const auto& texels : own)
    textures.push_back(std::make_unique<GpuTexture>(kSide, kSide, PixelFormat::RGBA8, texels));
  const GpuTexture atlas(kSheet, kSheet, PixelFormat::RGBA8, sheet);

  // Each picture drawn texel for texel, at four places, under a white tint.
  const auto draw = [&](bool from_sheet) {
    batch.Begin();
    for (int p = 0; p < 4; ++p) {
      std::vector<UIVertex> quad;
      const Rect uv = from_sheet ? Rect{p % 2 * 0.5f, p / 2 * 0.5f, 0.5f, 0.5f} : Rect{0, 0, 1, 1};
      // Steps of 9 and 7 are larger than the side of 4, so the pictures never overlap, and the
      // last one, at (30, 26), still fits the target.
      AppendQuad(quad, {float(3 + 9 * p), float(5 + 7 * p), kSide, kSide}, uv, {255, 255, 255, 255});
      batch.Add({&shader, nullptr, from_sheet ? &atlas : textures[size_t(p)].get()}, quad, Matrix4x4(1));
    }
    batch.End();
    GpuRenderTarget target(64, 64);
    DrawInto(target);
    // The pixels are copied out here because the target ends with this call.
    return std::pair(OffscreenGpu().counters().draw_calls, OffscreenGpu().ReadPixels({0, 0, 64, 64}));
  };
  const auto [apart_draws, apart] = draw(false);
  const auto [sheet_draws, together] = draw(true);
  EXPECT_EQ(apart_draws, 4);
  EXPECT_EQ(sheet_draws, 1);
  EXPECT_TRUE(apart == together) << "the sheet draws other pixels than the pictures of their own";
  // Without this check two black images would pass as equal. Index 6 * 64 + 4 is pixel (4, 6),
  // inside the first picture, which starts at (3, 5).
  EXPECT_NE(apart[size_t(6 * 64 + 4)], (ByteColor{0, 0, 0, 255})) << "the first picture is drawn";
}

TEST_F(UiKitBatch, MasksClipTheirContentsAndNestedMasksClipToBoth) {
  std::vector<UIVertex> mask_a, mask_b, content;
  AppendQuad(mask_a, {0, 0, 40, 40}, {0, 0, 1, 1}, kRed);
  AppendQuad(mask_b, {20, 20, 40, 40}, {0, 0, 1, 1}, kRed);
  AppendQuad(content, {0, 0, 64, 64}, {0, 0, 1, 1}, {0, 255, 0, 255});
  using Stencil = CanvasDrawState::Stencil;
  batch.Begin();
  // The number before the stencil mode is the count of masks around the entry: the outer mask is
  // written at 0, the inner at 1, and the content at 2 shows only where both were written.
  batch.Add({&shader, nullptr, nullptr, std::nullopt, 0, Stencil::WriteMask}, mask_a, Matrix4x4(1));
  batch.Add({&shader, nullptr, nullptr, std::nullopt, 1, Stencil::WriteMask}, mask_b, Matrix4x4(1));
  batch.Add({&shader, nullptr, nullptr, std::nullopt, 2}, content, Matrix4x4(1));
  // The masks are cleared in reverse order, inner first, each at the depth it was written with.
  // What follows is then drawn outside any mask.
  batch.Add({&shader, nullptr, nullptr, std::nullopt, 1, Stencil::ClearMask}, mask_b, Matrix4x4(1));
  batch.Add({&shader, nullptr, nullptr, std::nullopt, 0, Stencil::ClearMask}, mask_a, Matrix4x4(1));
  // A rectangle clip on top, in canvas space.
  std::vector<UIVertex> clipped;
  AppendQuad(clipped, {0, 50, 64, 14}, {0, 0, 1, 1}, {0, 0, 255, 255});
  // The blue strip is 64 wide but the clip ends at x = 10, so x = 5 shows it and x = 20 does not.
  batch.Add({&shader, nullptr, nullptr, Rect{0, 50, 10, 14}}, clipped, Matrix4x4(1));
  batch.End();
  GpuRenderTarget target(64, 64);
  DrawInto(target);
  const auto at = [](int x, int y) { return OffscreenGpu().ReadPixels({x, y, 1, 1})[0]; };
  EXPECT_EQ(at(30, 30), (ByteColor{0, 255, 0, 255}));  // inside both masks
  // Black and not red: a mask's own quad writes the stencil and leaves no colour.
  EXPECT_EQ(at(10, 10), (ByteColor{0, 0, 0, 255}));    // inside the outer only
  EXPECT_EQ(at(50, 50), (ByteColor{0, 0, 0, 255}));    // inside the inner only
  EXPECT_EQ(at(5, 55), (ByteColor{0, 0, 255, 255}));
  EXPECT_EQ(at(20, 55), (ByteColor{0, 0, 0, 255}));
  // Nothing is compared with this picture; it is written for a person to look at.
  WritePng(ArtifactPath("uikit_masks.png"), 64, 64, OffscreenGpu().ReadPixels({0, 0, 64, 64}));
}

}  // namespace
}  // namespace ormo::engine
