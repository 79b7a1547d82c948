// Inline pictures, letter spacing and the colour and outline effects on the meshes of UI elements.
#include <gmock/gmock.h>

#include "core/containers/list_pool.h"
#include "engine/base/log.h"
#include "engine/text/utf.h"
#include "engine/ui/ui_image.h"
#include "ui/text/art_text.h"
#include "ui/text/effects/modified_shadow.h"
#include "ui/text/effects/non_breaking_space_text_component.h"
#include "ui/text/effects/text_color.h"
#include "ui/text/effects/text_spacing.h"
#include "ui/text/effects/ui_effect.h"
#include "ui/text/effects/ui_vertex_optimize.h"
#include "ui/text/quad_tag.h"
#include "ui/text/text_extend.h"
#include "ui_fixture.h"

namespace ormo::ui::test {
namespace {

using engine::TextAnchor;
using engine::UIVertex;
using testing::ElementsAre;
using testing::HasSubstr;

// Reduces each match to its start and length in UTF-16 units, so the cases can be written as plain
// pairs. In the first case the tag starts after "a" at 1 and is 31 units long.
std::vector<std::pair<size_t, size_t>> Tags(std::u16string_view text) {
  std::vector<std::pair<size_t, size_t>> found;
  for (const QuadTagMatch& tag : FindQuadTags(text)) found.emplace_back(tag.start, tag.length);
  return found;
}

TEST(QuadTag, TagsAreFoundAsTheirPatternReadsThem) {
  // Two rules explain the odd cases. One bad attribute spoils its whole tag, and the search goes
  // on behind it: in "<quad x=1 <quad y=2 />" the first opening fails at the second one, which is
  // then found at 10. And a "/>" inside an unbroken run need not end the tag, so "<quad
  // a=1/>b=2/>" is one tag of 16 units.
  const struct {
    std::u16string text;
    std::vector<std::pair<size_t, size_t>> tags;
  } cases[] = {
      {u"a<quad name=Icon/gold size=30 />b", {{1, 31}}},
      {u"<quad size=3/>", {{0, 14}}},
      {u"< \u00A0quad\u3000size=3\n/>", {{0, 17}}},  // Unicode white space, also before "/>"
      {u"<quadsize=3/>", {}},                        // the word needs white space after it
      {u"<quad size=3>", {}},
      {u"<quad size=3 / >", {}},
      {u"<quad />", {}},  // at least one attribute
      {u"<quad name=a,b size=1/>", {}},
      {u"<quad x=1 <quad y=2 />", {{10, 12}}},
      {u"<quad a=1/>b=2/>", {{0, 16}}},  // the longest reading wins
      {u"<quad a=1/><quad b=2/>", {{0, 11}, {11, 11}}},
      {u"<Quad size=1/>", {}},
      {u"<quad size=1", {}},
      {u"<<<quad ==1/>", {{2, 11}}},  // a name may be any non-space run
  };
  for (const auto& entry : cases) EXPECT_EQ(Tags(entry.text), entry.tags) << engine::ToUtf8(entry.text);
}

TEST(QuadTag, AttributesTakeTheLongestNameAndLaterOnesWin) {
  const auto attributes = QuadTagAttributes(u"<quad name=a=b size=1 size=2/>");
  ASSERT_EQ(attributes.size(), 2u);
  // The split is made at the last equals sign, so "name=a=b" yields the name "name=a" and the
  // value "b".
  EXPECT_EQ(attributes.at(u"name=a"), u"b");
  EXPECT_EQ(attributes.at(u"size"), u"2/") << "the closing slash stays on the last value";
  // An attribute without a name ("=1") or without a value ("a=") is left out of the result.
  EXPECT_TRUE(QuadTagAttributes(u"<quad =1 a= />").empty());
}

TEST(QuadTag, LongHostileTextsAreScannedWhole) {
  // Many openings without an end, and one long chain of attributes: each is read once.
  std::u16string text;
  // The text is 200,000 units long. Reading on to its end from each of the 20,000 openings would
  // take about two billion steps, so a scan that starts over each time shows up as a very slow
  // test.
  for (int i = 0; i < 20000; ++i) text += u"<quad a=1 ";
  EXPECT_TRUE(FindQuadTags(text).empty());
  std::u16string chain = u"<quad";
  for (int i = 0; i < 20000; ++i) chain += u" a=1";
  // The chain is 5 + 20,000 x 4 = 80,005 units and the ending adds 3. Its attributes share one
  // name, so the map below holds a single entry.
  EXPECT_EQ(Tags(chain + u" />"), (std::vector<std::pair<size_t, size_t>>{{0, chain.size() + 3}}));
  EXPECT_EQ(QuadTagAttributes(chain).size(), 1u);
}

// Adds three things to the UI fixture: a record of logged errors, a maker for texts of one common
// size and font size, and `Built`, which brings a mesh up to date. Most tests build a plain text
// or image beside the one with the effect, or keep a copy of its mesh from before, and compare
// vertex by vertex.
class TextEffectsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    log_id = engine::Log::AddListener([this](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.emplace_back(record.text);
    });
    Frame();
  }
  void TearDown() override {
    // The log listener captures this fixture and writes into `errors`, so it has to go before the
    // fixture does.
    engine::Log::RemoveListener(log_id);
    UiTest::TearDown();
  }
  // The text is set last, when size and alignment are already in place. A `TextExtend` has read
  // its tags by the time this returns: tests look at its image pool without running a frame first.
  template <class T = engine::Text>
  T* MakeText(const std::string& name, const std::string& text,
              TextAnchor alignment = TextAnchor::UpperLeft) {
    T* made = Add<T>(name, Vector2(0), Vector2(600, 100));
    made->SetFontSize(20);
    made->SetAlignment(alignment);
    made->SetText(text);
    return made;
  }
  // Rebuilds what is pending before it hands out the mesh. The result refers to the graphic's live
  // mesh, so a test that needs the state before an effect copies the vertices, as the outline test
  // does.
  static const engine::MeshBuilder& Built(engine::Graphic* graphic) {
    engine::Canvas::UpdateCanvasesNow();
    return graphic->mesh();
  }
  int Errors(std::string_view part) const {
    int count = 0;
    for (const std::string& line : errors) count += line.find(part) != std::string::npos;
    return count;
  }

  int log_id = 0;
  std::vector<std::string> errors;
};

TEST_F(TextEffectsTest, AQuadTagHidesItsGlyphsAndPlacesAPictureOverItsPlace) {
  const std::string line = "a<quad name=Icon/gold size=30 />b";
  engine::Text* plain = MakeText("Plain", line);
  auto* text = MakeText<TextExtend>("Rich", line);
  // The pair holds the first and last vertex of the tag at four per UTF-16 unit: the tag covers
  // units 1 to 31, giving 1 x 4 = 4 and 31 x 4 + 3 = 127.
  ASSERT_THAT(text->imagesVertexIndex(), ElementsAre(std::pair{4, 127}));
  ASSERT_EQ(text->imagesPool().size(), 1u);
  engine::UIImage* image = text->imagesPool()[0].get();
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(image->rectTransform().sizeDelta(), Vector2(30, 30));
  EXPECT_EQ(&image->transform().parent()->sceneObject(), &text->sceneObject());
  EXPECT_THAT(text->imagesPath(), ElementsAre("")) << "nothing loaded: no sprite of that name here";

  const auto& mesh = Built(text);
  const Vector3 corner = Built(plain).vertices()[127].position;  // lower left of the tag's last unit
  // The tag's glyph quads stay in the mesh, so the vertex numbers of later characters still hold;
  // they are only moved far out of sight. "b" therefore keeps its place at vertex 32 x 4 = 128.
  for (int v = 4; v <= 127; ++v)
    EXPECT_EQ(mesh.vertices()[size_t(v)].position, Vector3(-20000, -20000, 0)) << v;
  EXPECT_EQ(mesh.vertices()[0].position, plain->mesh().vertices()[0].position);
  EXPECT_EQ(mesh.vertices()[128].position, plain->mesh().vertices()[128].position);
  // The picture's right edge stands at that corner and its bottom edge at its height.
  EXPECT_EQ(image->transform().localPosition(), corner + Vector3(-15, 15, 0));
  const auto& characters = plain->cachedTextGenerator().characters();
  EXPECT_FLOAT_EQ(characters[1].charWidth, 30) << "the layout reserves the picture's room";
}

TEST_F(TextEffectsTest, ImagesAreReusedInOrderAndSurplusOnesOnlyDisabled) {
  auto* text =
      MakeText<TextExtend>("Rich", "<quad name=A size=10/><quad name=B size=12 sourceW=20 sourceH=8/>");
  ASSERT_EQ(text->imagesPool().size(), 2u);
  engine::UIImage* first = text->imagesPool()[0].get();
  engine::UIImage* second = text->imagesPool()[1].get();
  EXPECT_EQ(second->rectTransform().sizeDelta(), Vector2(20, 8)) << "both source sizes win over size";

  text->SetText("x<quad name=B size=12 offsetX=3 offsetY=-2.5/>");
  // Images go to tags by order, not by name: the image that served A now serves B, with size and
  // offset set anew.
  EXPECT_EQ(text->imagesPool()[0].get(), first);
  EXPECT_TRUE(first->enabled());
  EXPECT_FALSE(second->enabled()) << "one tag fewer disables the last image";
  EXPECT_EQ(first->rectTransform().sizeDelta(), Vector2(12, 12));
  Built(text);
  engine::Text* plain = MakeText("Plain", text->text());
  const Vector3 corner = Built(plain).vertices()[size_t(text->imagesVertexIndex()[0].second)].position;
  // The image's position is its centre: half of size 12 is taken off x and added to y, then the
  // offsets apply, so it stands at -3, 3.5 from the corner.
  EXPECT_EQ(first->transform().localPosition(), corner + Vector3(3 - 6, -2.5f + 6, 0));

  // The same text again changes nothing; a destroyed image leaves the pool, and images under the text are
  // found again when the pool runs empty.
  first->rectTransform().SetSizeDelta(Vector2(1));
  // The size of 1 set above is a marker. If an unchanged text had its tags applied again, the size
  // would return to 12.
  text->SetVerticesDirty();
  EXPECT_EQ(first->rectTransform().sizeDelta(), Vector2(1));
  engine::DestroyImmediate(&first->sceneObject());
  text->SetText("<quad name=C size=5/><quad name=D size=6/>");
  // After the destruction the pool offers the disabled second image alone. It is enabled again for
  // C, and one new image is made for D.
  EXPECT_EQ(text->imagesPool().size(), 2u);
  EXPECT_EQ(text->imagesPool()[0].get(), second);
  EXPECT_TRUE(second->enabled());
  EXPECT_EQ(text->sceneObject().GetComponentsInChildren<engine::UIImage>(true).size(), 2u);
}

TEST_F(TextEffectsTest, MalformedNumbersFallBackOrStopTheTextWithAnError) {
  auto* text = MakeText<TextExtend>("Rich", "<quad name=A size=10 offsetX=left sourceW=wide sourceH=9/>");
  EXPECT_EQ(Errors("offsetX或offsetY的参数格式有误。默认设置为0"), 1);
  EXPECT_EQ(Errors("sourceW或sourceH的参数格式有误。默认设置为43"), 1);
  ASSERT_EQ(text->imagesPool().size(), 1u);
  // The two fallbacks work per value: the unreadable width becomes 43 while the readable height 9
  // is kept, and the unreadable offset has no influence on the size.
  EXPECT_EQ(text->imagesPool()[0]->rectTransform().sizeDelta(), Vector2(43, 9));

  // A bad tag stops the text there: the tags before it stand, it records nothing, later ones are not read.
  for (const char* bad : {"<quad name=B size=big/>", "<quad size=4/>", "<quad name=B size=4 offsetY=1.2.3/>",
                          "<quad name=B size=4 sourceW=2e sourceH=3/>"}) {
    errors.clear();
    text->SetText(std::string("<quad name=A size=10/>") + bad + "<quad name=C size=7/>");
    // The good tag is 22 units long, so its last vertex is 21 x 4 + 3 = 87. Not every bad number
    // falls back: "left" as an offset above became 0, whereas "1.2.3" and "2e" end the reading
    // like a missing name does.
    EXPECT_THAT(text->imagesVertexIndex(), ElementsAre(std::pair{0, 87})) << bad;
    EXPECT_EQ(Errors("[TextExtend](UpdateQuadImage)"), 1) << bad;
    // Building the mesh has to work from the shortened record too.
    Built(text);
  }
}

// Letter spacing moves quad k by k s (left), -(n - 1 - k) s (right), or (k - (n - 1) / 2) s (centred).
TEST_F(TextEffectsTest, LetterSpacingMovesEachQuadByItsPlaceInTheWholeText) {
  // With s = 2 and three characters, the right-aligned shifts are -(3 - 1 - k) x 2, that is -4,
  // -2, 0; two centred ones are moved by -1 and 1. In "a\nb" the line break counts as a character
  // with a quad of its own, so "b" is moved by 4 although it opens a line.
  const struct {
    TextAnchor alignment;
    std::string text;
    std::vector<float> shifts;
  } cases[] = {
      {TextAnchor::UpperLeft, "abc", {0, 2, 4}},     {TextAnchor::LowerLeft, "abc", {0, 2, 4}},
      {TextAnchor::MiddleRight, "abc", {-4, -2, 0}}, {TextAnchor::UpperCenter, "abc", {-2, 0, 2}},
      {TextAnchor::MiddleCenter, "ab", {-1, 1}},     {TextAnchor::UpperLeft, "a\nb", {0, 2, 4}},
  };
  int made = 0;
  for (const auto& entry : cases) {
    const std::string name = std::to_string(made++);
    engine::Text* plain = MakeText("Plain" + name, entry.text, entry.alignment);
    auto* art = MakeText<ArtText>("Art" + name, entry.text, entry.alignment);
    art->SetSpacing(2);
    engine::Text* effected = MakeText("Effected" + name, entry.text, entry.alignment);
    auto* spacing = effected->sceneObject().AddComponent<TextSpacing>();
    spacing->_textSpacing = 2;
    spacing->SetEnabled(false);  // it works all the same
    // The spacing was written straight into a field, so the rebuild is requested by hand.
    // `ArtText` gets its value through a setter and needs no such call here.
    effected->SetVerticesDirty();
    const auto& base = Built(plain).vertices();
    for (engine::Graphic* graphic :
         {static_cast<engine::Graphic*>(art), static_cast<engine::Graphic*>(effected)}) {
      const auto& moved = Built(graphic).vertices();
      ASSERT_EQ(moved.size(), base.size());
      for (size_t v = 0; v < moved.size(); ++v)
        EXPECT_FLOAT_EQ(moved[v].position.x - base[v].position.x, entry.shifts[v / 4])
            << entry.text << " vertex " << v << " of " << graphic->sceneObject().name();
      // Three characters give 12 vertices and 18 indices. The effects work on a stream of six
      // vertices per quad; this checks that the result is folded back into four.
      EXPECT_EQ(graphic->mesh().indexCount(), int(base.size() / 4 * 6)) << "still one quad each";
    }
  }
  // Translates a place in the six-vertex stream into a vertex of the four-vertex quads. Place 5
  // closes quad 0 at its vertex 0 again; place 10 is the fifth of quad 1, vertex 4 + 3 = 7.
  EXPECT_EQ(TextSpacing::GetIndex(5), 0);
  EXPECT_EQ(ArtText::GetIndex(10), 7);
  // The rebuilds took their scratch stream from the list pool and gave it back emptied: a new list would
  // hold no memory.
  std::vector<engine::UIVertex>* scratch = core::ListPool<engine::UIVertex>::Get();
  EXPECT_TRUE(scratch->empty());
  EXPECT_GT(scratch->capacity(), 0u);
  // A list taken from the pool is given back, here as in the effects themselves.
  core::ListPool<engine::UIVertex>::Release(scratch);
}

TEST_F(TextEffectsTest, ArtTextNeverWrapsAndCountsItsSpacingInItsWidth) {
  auto* art = MakeText<ArtText>("Art", "abcd");
  const float width = art->preferredWidth();
  art->SetSpacing(3);
  EXPECT_EQ(art->horizontalOverflow(), engine::HorizontalWrapMode::Overflow);
  // Spacing lies between characters: four of them have three gaps, 3 x 3 = 9.
  EXPECT_FLOAT_EQ(art->preferredWidth(), width + 9);
  EXPECT_FLOAT_EQ(art->Spacing(), 3);
  art->SetText("");
  // The gap count n - 1 would be -1 here and give a width of -3, so the empty text is a case of
  // its own.
  EXPECT_FLOAT_EQ(art->preferredWidth(), 0) << "an empty text has no spacing";
}

// A text of two characters with their stream colours: six vertices each.
std::vector<Color> StreamColours(const engine::MeshBuilder& mesh) {
  std::vector<UIVertex> stream;
  mesh.GetTriangleList(stream);
  std::vector<Color> colours;
  for (const UIVertex& v : stream) colours.push_back(v.color.ToColor());
  return colours;
}

TEST_F(TextEffectsTest, TextColorPaintsUpperAndLowerVertices) {
  engine::Text* text = MakeText("Coloured", "ab");
  auto* effect = text->sceneObject().AddComponent<TextColor>();
  const Color top = effect->colorTop, bottom = effect->colorBottom;
  const auto colours = StreamColours(Built(text));
  ASSERT_EQ(colours.size(), 12u);
  // The stream runs round each quad as upper left, upper right, lower right, lower right, lower
  // left, upper left. Places 0, 1 and 5 are thus the upper ones.
  for (size_t i = 0; i < colours.size(); ++i)
    EXPECT_EQ(colours[i], (i % 6 <= 1 || i % 6 == 5) ? top : bottom) << i;
  // No rebuild is requested here: switching the effect off has to bring it about by itself.
  effect->SetEnabled(false);
  for (const Color& c : StreamColours(Built(text))) EXPECT_EQ(c, kWhite) << "only while enabled";
}

TEST_F(TextEffectsTest, TextColorsLaysOneGradientThroughItsStops) {
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  // The first two places of a character's six are its upper left and upper right vertices, enough
  // to read the colours of both edges.
  const auto edges = [](const std::vector<Color>& colours, size_t character) {
    return std::pair{colours[6 * character], colours[6 * character + 1]};  // left, right
  };
  engine::Text* one = MakeText("One", "a");
  auto* effect = one->sceneObject().AddComponent<TextColors>();
  for (const Color& c : StreamColours(Built(one))) EXPECT_EQ(c, kWhite) << "no stops, no change";
  effect->colors = {red, green};
  one->SetVerticesDirty();
  EXPECT_EQ(edges(StreamColours(Built(one)), 0), std::pair(red, green));

  engine::Text* two = MakeText("Two", "ab");
  two->sceneObject().AddComponent<TextColors>()->colors = {red, green, blue};
  two->SetVerticesDirty();
  const auto colours = StreamColours(Built(two));
  EXPECT_EQ(edges(colours, 0), std::pair(red, green));
  // Vertex colours are stored as bytes, which cannot hold 0.5 exactly, so the expected colour
  // takes the same way through `ByteColor`. It is half way between green and blue: "b" does not
  // start at the green where "a" ended.
  const Color middle = ByteColor::From({0, 0.5f, 0.5f, 1}).ToColor();
  EXPECT_EQ(edges(colours, 1), std::pair(middle, blue));
  // Places 0, 4 and 5 lie on the left edge and 1, 2 and 3 on the right. The gradient runs
  // sideways, so upper and lower vertices of an edge must match.
  for (size_t i = 0; i < colours.size(); ++i)
    EXPECT_EQ(colours[i], colours[6 * (i / 6) + ((i % 6 == 0 || i % 6 >= 4) ? 0 : 1)]) << "edges agree " << i;

  two->GetComponent<TextColors>()->colors = {blue};
  two->SetVerticesDirty();
  for (const Color& c : StreamColours(Built(two))) EXPECT_EQ(c, blue) << "one stop paints it flat";
}

TEST_F(TextEffectsTest, CircleOutlineDrawsRingsOfCopiesBeneathTheGraphic) {
  auto* image = Add<engine::UIImage>("Plate", Vector2(0), Vector2(40, 20));
  // A copy, not a reference: the rebuild with the outline replaces the mesh's contents.
  const std::vector<UIVertex> own = Built(image).vertices();
  auto* outline = image->sceneObject().AddComponent<CircleOutline>();
  outline->SetEffectDistance({4, 8});
  std::vector<UIVertex> stream;
  Built(image).GetTriangleList(stream);
  // Rings of 2, 6, 10 and 14 copies, then the graphic's own six vertices.
  ASSERT_EQ(stream.size(), 6u * (2 + 6 + 10 + 14 + 1));
  // The graphic's own vertices come last in the stream and are therefore drawn over the copies.
  EXPECT_EQ(stream[stream.size() - 6].position, own[0].position);
  // Ring 1 of 4 is turned by half a step: its copies lie straight above and below, a quarter of the way out.
  EXPECT_NEAR(stream[0].position.x - own[0].position.x, 0, 1e-4);
  // A quarter of the vertical distance 8 is 2. The second copy starts at stream place 6 and lies
  // as far below.
  EXPECT_NEAR(stream[0].position.y - own[0].position.y, 2, 1e-4);
  EXPECT_NEAR(stream[6].position.y - own[0].position.y, -2, 1e-4);
  // Ring 2 (not turned) starts on the x axis, half way out.
  EXPECT_NEAR(stream[12].position.x - own[0].position.x, 2, 1e-4);
  EXPECT_EQ(stream[0].color, ByteColor::From(Color{0, 0, 0, 0.5f}));

  outline->SetCircleCount(0);
  outline->SetFirstSample(0);
  outline->SetSampleIncrement(0);
  // The vector is reused on purpose: `GetTriangleList` replaces what it held, otherwise the sizes
  // checked here would add up.
  Built(image).GetTriangleList(stream);
  EXPECT_EQ(stream.size(), 6u * (2 + 1)) << "at least one ring of two copies";
  outline->SetEnabled(false);
  Built(image).GetTriangleList(stream);
  EXPECT_EQ(stream.size(), 6u) << "only while enabled";
}

TEST(UIVertexOptimize, RepeatedTrianglesGoTheFirstStays) {
  UIVertex a, b, c;
  a.position = {0, 0, 0};
  b.position = {1, 0, 0};
  c.position = {0, 1, 0};
  UIVertex tinted = a;
  tinted.color = {255, 0, 0, 255};
  // Five triangles: the original, its rotation, a repeat, one with a tinted corner and another
  // repeat. Both repeats go and three triangles, nine vertices, stay in their order.
  std::vector<UIVertex> stream = {a, b, c, b, c, a, a, b, c, tinted, b, c, a, b, c};
  UIVertexOptimize().ModifyMesh(stream);
  ASSERT_EQ(stream.size(), 9u) << "a rotation or another colour is another triangle";
  EXPECT_EQ(stream[0].position, a.position);
  EXPECT_EQ(stream[3].position, b.position);
  EXPECT_EQ(stream[6].color, tinted.color);
}

TEST_F(TextEffectsTest, BlendColorKeepsAlphaAndClamps) {
  // Worked on 0.6 and 0.5: multiplying gives 0.3, adding gives 1.1 and is clamped to 1,
  // subtracting gives 0.1, overriding gives 0.5. The image's alpha of 0.4 survives although the
  // blend colour's alpha is 1.
  const struct {
    UiEffect::BlendColor::BlendMode mode;
    float expected;
  } cases[] = {{UiEffect::BlendColor::BlendMode::Multiply, 0.6f * 0.5f},
               {UiEffect::BlendColor::BlendMode::Additive, 1},
               {UiEffect::BlendColor::BlendMode::Subtractive, 0.1f},
               {UiEffect::BlendColor::BlendMode::Override, 0.5f}};
  int made = 0;
  for (const auto& entry : cases) {
    auto* image = Add<engine::UIImage>("Plate" + std::to_string(made++));
    image->SetColor({0.6f, 0.6f, 0.6f, 0.4f});
    auto* blend = image->sceneObject().AddComponent<UiEffect::BlendColor>();
    blend->m_blendMode = entry.mode;
    blend->m_color = {0.5f, 0.5f, 0.5f, 1};
    image->SetVerticesDirty();
    const ByteColor got = Built(image).vertices()[0].color;
    // Allows one byte step for the rounding of the stored colour.
    EXPECT_NEAR(got.r / 255.f, entry.expected, 1.f / 255) << int(entry.mode);
    EXPECT_EQ(got.a, ByteColor::From({0, 0, 0, 0.4f}).a) << int(entry.mode);
  }
}

TEST_F(TextEffectsTest, GradientsBlendAcrossTheBoundsOfTheStreamOrOfEachCharacter) {
  auto* image = Add<engine::UIImage>("Plate", Vector2(0), Vector2(40, 20));
  auto* gradient = image->sceneObject().AddComponent<UiEffect::GradientColor>();
  gradient->m_colorTop = {1, 0, 0, 1};
  gradient->m_colorBottom = {0, 0, 1, 1};
  gradient->m_colorRight = {1, 1, 1, 0.5f};
  image->SetVerticesDirty();
  const auto& quad = Built(image).vertices();  // upper left, upper right, lower right, lower left
  EXPECT_EQ(quad[0].color, ByteColor::From({1, 0, 0, 1}));
  // Where two directions meet, the colours multiply: red from the top times white at half alpha
  // from the right leaves red at half alpha.
  EXPECT_EQ(quad[1].color, ByteColor::From({1, 0, 0, 0.5f}));
  EXPECT_EQ(quad[3].color, ByteColor::From({0, 0, 1, 1}));

  auto* alpha = image->sceneObject().AddComponent<UiEffect::GradientAlpha>();
  alpha->m_alphaBottom = 0;
  // The colour gradient is switched off so that its right side's half alpha does not mix into the
  // alphas read next.
  gradient->SetEnabled(false);
  image->SetVerticesDirty();
  EXPECT_EQ(Built(image).vertices()[0].color.a, 255);
  EXPECT_EQ(Built(image).vertices()[3].color.a, 0);

  // Per character on a text: every character's own top takes the top alpha. Characters without area have
  // no extent and take the offset alone, clamped.
  engine::Text* text = MakeText("Faded", "ab");
  auto* per = text->sceneObject().AddComponent<UiEffect::GradientAlpha>();
  per->m_alphaBottom = 0;
  per->m_splitTextGradient = true;
  per->m_gradientOffsetVertical = 0.25f;
  text->SetVerticesDirty();
  // The bottom alpha 0 plus the offset 0.25 gives 0.25, and the upper vertices show it as well,
  // because without extent there is no way up towards the top alpha.
  for (const UIVertex& v : Built(text).vertices()) EXPECT_EQ(v.color.a, ByteColor::From({0, 0, 0, 0.25f}).a);
}

TEST_F(TextEffectsTest, NonBreakingSpacesReplaceSpacesWheneverTheTextChanges) {
  engine::Text* text = MakeText("Line", "a b");
  text->sceneObject().AddComponent<NonBreakingSpaceTextComponent>();
  text->SetText("one two  three");
  // Each space is replaced singly, so the double one stays double. In UTF-8 the replacement takes
  // two bytes: the string grows from 14 bytes to 17 while its count of characters stays the same.
  EXPECT_EQ(text->text(), "one\u00A0two\u00A0\u00A0three");
  text->SetText("plain");
  EXPECT_EQ(text->text(), "plain");
}

}  // namespace
}  // namespace ormo::ui::test
