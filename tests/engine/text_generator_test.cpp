/*
 * Checks text layout and its drawing. The first tests fill a TextGenerator without a font, where
 * fixed advances make positions and widths exact numbers, and read back its characters, lines and
 * vertices. All of these are indexed by UTF-16 unit, with four vertices per unit, so an
 * expectation counts units, markup included. The TextWithFont tests lay out with real glyphs from
 * a GlyphFont that the suite creates once, so the state of its atlas carries over from test to
 * test.
 */
#include "engine/text/text_generator.h"

#include <gmock/gmock.h>

#include "engine/render/builtin_shaders.h"
#include "engine/render/image.h"
#include "engine/text/system_fonts.h"
#include "engine/text/utf.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

using testing::ElementsAre;
using testing::FloatEq;

// Without a font every narrow character advances half the size: size 10 gives 5 each.
TextGenerationSettings Fixed(Vector2 extents = {0, 0}, TextAnchor anchor = TextAnchor::UpperLeft) {
  // Extents of zero set no limit: the tests that pass none get their text on one line and uncut.
  // With the origin at the upper left corner, y falls from 0, so the second line of size 10 is at
  // -10.
  TextGenerationSettings settings;
  settings.fontSize = 10;
  settings.generationExtents = extents;
  settings.pivot = {0, 1};  // the rectangle's upper left corner is the origin
  settings.textAnchor = anchor;
  return settings;
}

std::vector<float> Widths(const TextGenerator& generator) {
  std::vector<float> widths;
  for (const auto& c : generator.characters()) widths.push_back(c.charWidth);
  return widths;
}

std::vector<int> LineStarts(const TextGenerator& generator) {
  std::vector<int> starts;
  for (const auto& line : generator.lines()) starts.push_back(line.firstChar);
  return starts;
}

// The units are a at 0, <b> at 1 to 3, b at 4, </b> at 5 to 8, the opening colour tag at 9 to 23,
// c at 24 and </color> at 25 to 32, which makes 33. Vertex i * 4 is the first corner of unit i.
TEST(TextGenerator, EveryUnitHasOneQuadAndOneEntryMarkupIncluded) {
  TextGenerator generator;
  generator.Populate("a<b>b</b><color=#ff0000>c</color>", Fixed());
  ASSERT_EQ(generator.characterCount(), 33);
  EXPECT_EQ(generator.verts().size(), 33u * 4);
  EXPECT_EQ(generator.characters()[0].charWidth, 5);
  EXPECT_EQ(generator.characters()[1].charWidth, 0);   // "<" of <b>
  EXPECT_EQ(generator.characters()[4].charWidth, 5);   // b
  EXPECT_EQ(generator.characters()[24].charWidth, 5);  // c
  EXPECT_EQ(generator.verts()[24 * 4].color, (ByteColor{255, 0, 0, 255}));
  EXPECT_EQ(generator.verts()[0].color, (ByteColor{255, 255, 255, 255}));
  // The characters of a tag sit where the pen is, with no area.
  EXPECT_EQ(generator.verts()[2 * 4].position, generator.verts()[2 * 4 + 2].position);

  // With richText off the same tags are ordinary characters, so all nine units advance by 5.
  generator.Populate("a<b>b</b>", [] {
    auto plain = Fixed();
    plain.richText = false;
    return plain;
  }());
  EXPECT_THAT(Widths(generator), ElementsAre(5, 5, 5, 5, 5, 5, 5, 5, 5));
}

TEST(TextGenerator, MarkupThatDoesNotParseIsShownAsText) {
  TextGenerator generator;
  // In turn: a closing tag with nothing open, a colour that is no colour, a negative size, a tag
  // without its end, and a valid tag between stray brackets.
  for (const char* text : {"</b>", "<color=nope>", "<size=-3>", "<b", "<<b>>"}) {
    generator.Populate(text, Fixed());
    float width = 0;
    for (const auto& c : generator.characters()) width += c.charWidth;
    EXPECT_GT(width, 0) << text;
  }
  generator.Populate("<<b>>", Fixed());
  // Only the inner <b> is taken as a tag. The bracket before it and the one after it keep their
  // width of 5.
  EXPECT_THAT(Widths(generator), ElementsAre(5, 0, 0, 0, 5));
}

TEST(TextGenerator, SpecialSpacesHaveWidthAndQuadTagsReserveRoom) {
  TextGenerator generator;
  // The units are three spaces at 0 to 2, x at 3, and the quad tag from 4 on. U+2003 is as wide as
  // the font size, 10, and U+2004 a third of that. The tag reserves size times width, 30 * 2 = 60,
  // across and 30 * 1 = 30 up.
  generator.Populate("\u2004\u2003\u2004x<quad size=30 width=2 height=1/>y", Fixed());
  const auto widths = Widths(generator);
  EXPECT_THAT(widths[0], FloatEq(10.f / 3));
  EXPECT_EQ(widths[1], 10);
  EXPECT_EQ(widths[4], 60);  // the quad's first unit carries its advance
  EXPECT_EQ(widths[5], 0);
  // The corners run from the upper left clockwise: 0 upper left, 1 upper right, 2 lower right, 3
  // lower left.
  const UIVertex* quad = &generator.verts()[4 * 4];
  EXPECT_EQ(quad[1].position.x - quad[0].position.x, 60);
  EXPECT_EQ(quad[0].position.y - quad[3].position.y, 30);
  // The tag's last unit sits at the right edge of the reserved room, on the baseline.
  const int last = int(generator.characters().size()) - 2;
  EXPECT_EQ(generator.verts()[size_t(last) * 4 + 3].position.x, quad[1].position.x);
  EXPECT_EQ(generator.verts()[size_t(last) * 4 + 3].position.y, quad[3].position.y);
}

TEST(TextGenerator, WrapsAfterSpacesAroundWideCharactersAndNeverAtNoBreakSpaces) {
  TextGenerator generator;
  generator.Populate("aaaa bbbb", Fixed({30, 0}));
  // Six characters of 5 fit into 30, so the second b overflows. The line then breaks after the
  // last space, and the whole second word starts at unit 5.
  EXPECT_THAT(LineStarts(generator), ElementsAre(0, 5));
  EXPECT_EQ(generator.characters()[5].cursorPos.x, 0);

  generator.Populate("aaaa\u00a0bbbb", Fixed({30, 0}));
  EXPECT_THAT(LineStarts(generator), ElementsAre(0, 6));  // broken inside the word, where it overflows

  generator.Populate("中文字符", Fixed({20, 0}));
  // Wide characters may be parted anywhere without a space. Two fit into 20, so the third starts
  // the next line.
  EXPECT_THAT(LineStarts(generator), ElementsAre(0, 2));

  generator.Populate("ab\ncd", Fixed({100, 0}));
  // The line break itself is unit 2 and belongs to the line it ends, so the next line starts at 3.
  EXPECT_THAT(LineStarts(generator), ElementsAre(0, 3));
  EXPECT_EQ(generator.characters()[3].cursorPos.y, -10);
}

TEST(TextGenerator, AlignsLinesInsideTheRectangle) {
  struct Case {
    TextAnchor anchor;
    float x, y;
  };
  // "ab" is 10 wide and 10 high in a 100 x 50 box whose upper left corner is the origin.
  for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::UpperCenter, 45, 0},
                        Case{TextAnchor::MiddleRight, 90, -20}, Case{TextAnchor::LowerCenter, 45, -40}}) {
    TextGenerator generator;
    generator.Populate("ab", Fixed({100, 50}, c.anchor));
    // The free room is 100 - 10 = 90 across and 50 - 10 = 40 down. Centre and middle take half of
    // it, 45 and -20; right and lower take all of it, 90 and -40.
    EXPECT_EQ(generator.characters()[0].cursorPos, Vector2(c.x, c.y)) << int(c.anchor);
  }
}

TEST(TextGenerator, TruncatesLinesBelowTheBoxAndCountsWhatShows) {
  TextGenerator generator;
  // This wraps into lines starting at 0, 5 and 10. The third would reach down to 30 in a box 25
  // high and is dropped, leaving two lines of five units, their trailing spaces counted, and 10 *
  // 4 = 40 vertices.
  generator.Populate("aaaa bbbb cccc", Fixed({30, 25}));
  EXPECT_EQ(generator.lineCount(), 2);
  EXPECT_EQ(generator.visibleCharacterCount(), 10);
  EXPECT_EQ(generator.verts().size(), 40u);
  auto overflow = Fixed({30, 25});
  overflow.verticalOverflow = VerticalWrapMode::Overflow;
  generator.Populate("aaaa bbbb cccc", overflow);
  EXPECT_EQ(generator.visibleCharacterCount(), 14);
}

TEST(TextGenerator, PreferredSizesAreInCanvasUnits) {
  TextGenerator generator;
  auto settings = Fixed({30, 0});
  settings.scaleFactor = 2;
  // The preferred width ignores the box: 9 * 5 = 45, though the extents are 30 wide. The preferred
  // height does wrap at 30, giving two lines of 10. Neither result grows with the scale factor of
  // 2.
  EXPECT_EQ(generator.GetPreferredWidth("aaaa bbbb", settings), 45);
  EXPECT_EQ(generator.GetPreferredHeight("aaaa bbbb", settings), 20);
  // With explicit line breaks the widest line counts, here four characters of 5.
  EXPECT_EQ(generator.GetPreferredWidth("ab\nabcd", settings), 20);
}

TEST(TextGenerator, UnitsAreUtf16AndBrokenInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf16Length("a😀"), 3u);
  // The literal is split because a hex escape takes every hex digit that follows, and b is one.
  EXPECT_EQ(ToUtf16("a\xff"
                    "b"),
            (std::u16string{u'a', 0xFFFD, u'b'}));
  EXPECT_EQ(ToUtf8(ToUtf16("中😀")), "中😀");
  TextGenerator generator;
  generator.Populate("😀x", Fixed());
  EXPECT_EQ(generator.characterCount(), 3);
  // Unit 1 is the second half of the surrogate pair and adds no advance of its own.
  EXPECT_EQ(generator.characters()[1].charWidth, 0);
}

class TextWithFont : public testing::Test {
 protected:
  // Runs once before the suite's first test. The Latin face comes first and the CJK face second,
  // so that one GlyphFont covers both scripts.
  static void SetUpTestSuite() {
    std::vector<std::unique_ptr<Typeface>> faces;
    faces.push_back(LoadSystemTypeface(kDefaultLatinFont));
    faces.push_back(LoadSystemTypeface(kDefaultCjkFont));
    ASSERT_TRUE(faces[0] && faces[1]) << "the packages fonts-dejavu-core and fonts-wqy-microhei are needed";
    font = new GlyphFont("Default", std::move(faces));
  }
  static inline GlyphFont* font = nullptr;

  TextGenerationSettings Settings(Vector2 extents) {
    TextGenerationSettings settings;
    settings.font = font;
    settings.fontSize = 20;
    settings.generationExtents = extents;
    // The origin is the lower left corner, so in a 256 x 64 box the layout's coordinates are also
    // pixel coordinates of the target drawn below.
    settings.pivot = {0, 0};
    return settings;
  }
};

TEST_F(TextWithFont, DrawsLatinAndCjkGlyphsFromTheAtlas) {
  TextGenerator generator;
  const std::string text = "Hello 世界 한국어";
  ASSERT_TRUE(generator.Populate(text, Settings({256, 64})));
  ASSERT_TRUE(font->HasGlyph(U'世'));
  ASSERT_TRUE(font->HasGlyph(U'한'));
  EXPECT_GT(generator.characters()[6].charWidth, generator.characters()[0].charWidth * 0.9f);

  GpuDevice& device = OffscreenGpu();
  DrawContext& draw = OffscreenDraw();
  GpuRenderTarget target(256, 64);
  device.SetTarget(&target);
  device.Clear(true, true, kBlack);
  // One layout unit maps to one pixel, which lets the checks below use cursorPos.x as a pixel
  // column.
  draw.SetCamera(Matrix4x4(1), glm::orthoLH_NO(0.f, 256.f, 0.f, 64.f, -1.f, 1.f), Vector3(0), {256, 64}, 0);
  GpuMesh mesh;
  std::vector<uint32_t> indices;
  // Each quad becomes two triangles that share the diagonal from corner 0 to corner 2.
  for (uint32_t q = 0; q < generator.verts().size() / 4; ++q)
    for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(q * 4 + k);
  mesh.Upload(generator.verts(), indices);
  CompiledShader shader(ShaderSource::Parse(kShaderText, BuiltinShaderCode(kShaderText)));
  ShaderProperties material;
  material.Set("_MainTex", static_cast<const GpuTexture*>(font->Texture()));
  draw.Draw({&mesh, &shader, 0, &material});
  const auto pixels = device.ReadPixels({0, 0, 256, 64});
  device.SetTarget(nullptr);  // the target goes with this test; the device is every test's
  WritePng(ArtifactPath("text_glyphs.png"), 256, 64, pixels);

  // Every visible word leaves lit pixels inside its characters' columns; the gaps between stay dark.
  const auto lit_in = [&](float x0, float x1) {
    // Counts over the full height, so only the column range matters. The text is white on black,
    // which makes the red channel enough to tell lit from dark.
    int lit = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = int(x0); x < int(x1); ++x) lit += pixels[size_t(y) * 256 + size_t(x)].r > 128;
    return lit;
  };
  const auto& c = generator.characters();
  EXPECT_GT(lit_in(c[0].cursorPos.x, c[4].cursorPos.x + c[4].charWidth), 40);    // Hello
  EXPECT_GT(lit_in(c[6].cursorPos.x, c[7].cursorPos.x + c[7].charWidth), 40);    // 世界
  EXPECT_GT(lit_in(c[9].cursorPos.x, c[11].cursorPos.x + c[11].charWidth), 40);  // 한국어
  // The two extra columns leave room for the soft edge of the last glyph.
  EXPECT_EQ(lit_in(c[11].cursorPos.x + c[11].charWidth + 2, 256), 0);
  device.SetTarget(nullptr);
}

TEST_F(TextWithFont, AFullAtlasIsEmptiedAndTheLayoutStillHoldsEveryGlyph) {
  TextGenerator generator;
  std::string text;
  // These code points each take a single UTF-16 unit, so character n of the text owns the vertices
  // from n * 4 on.
  for (char32_t code = 0x4E00; code < 0x4E00 + 600; ++code) text += ToUtf8(std::u16string(1, char16_t(code)));
  auto settings = Settings({0, 0});
  settings.fontSize = 40;
  // Compared with its earlier value, not with a fixed number, because other tests draw into the
  // same font's atlas.
  const int before = font->generation();
  generator.Populate(text, settings);
  EXPECT_GT(font->generation(), before);
  // Every quad's texture corner lies inside the atlas as it is now.
  for (const auto& v : generator.verts()) {
    EXPECT_GE(v.uv0.x, 0);
    EXPECT_LE(v.uv0.x, 1);
  }
  const auto& glyph = font->GetGlyph(0x4E00 + 599, 40, kStyleNormal);
  // Emptying the atlas gives glyphs new places, so the quad must carry the coordinates that the
  // font reports now, after the layout.
  EXPECT_EQ(generator.verts()[599 * 4].uv0.x, glyph.u0);
}

}  // namespace
}  // namespace ormo::engine
