/*
 * Checks how a chat text turns tags and links into laid-out characters, extra quads and clickable
 * boxes. Setting the text parses it at once, so the output text and the lists of emoji and links
 * can be read straight away. Positions exist only after a canvas update, which is why tests that
 * look at the mesh or click a link build first. The emoji table belongs to the class, not to one
 * text, so the fixture loads it afresh before each test.
 */
#include "ui/text/emoji_text.h"

#include <gmock/gmock.h>

#include "engine/text/utf.h"
#include "engine/ui/controls/button.h"
#include "ui_fixture.h"

namespace ormo::ui::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

class EmojiTextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The first line is a header and is not read as an entry. The columns are separated by tabs;
    // x, y and size place the picture in the atlas, and the last column is the vertical offset.
    EmojiText::SetEmojitIndexDic({"id\ttag\tname\tx\ty\tsize\tadded\toffset",
                                  "1\t[smile]\ts\t0.5\t0.25\t0.0625\t0\t2", "2\t[ok]\to\t0\t0\t0.125\t0\t0"});
    text = Add<EmojiText>("litChat", Vector2(0), Vector2(600, 200));
    text->SetFontSize(20);
  }
  // Builds the mesh now and answers it.
  const engine::MeshBuilder& Build() {
    // A text change only marks the element for rebuilding. Without this call, the mesh and the
    // link boxes would still be those of the earlier text.
    engine::Canvas::UpdateCanvasesNow();
    return text->mesh();
  }
  // A click at a point of the element's own space; the canvas lies over the screen, centred.
  std::vector<std::string> ClickAt(Vector2 local) {
    std::vector<std::string> names;
    text->onHrefClick()->AddListener([&](std::string name, Rect) { names.push_back(name); });
    engine::PointerEventData data;
    data.position = local + Vector2(667, 375);
    text->OnPointerClick(data);
    // The handler holds a reference to the local list of names, so it must be gone before this
    // method returns. This clears every other handler of the event as well.
    text->onHrefClick()->RemoveAllListeners();
    return names;
  }
  static Vector2 Centre(const Rect& box) { return box.center(); }

  EmojiText* text = nullptr;
};

TEST_F(EmojiTextTest, AKnownTagBecomesAHolderWithOnePictureOverIt) {
  text->SetText("Hi [smile]!");
  EXPECT_EQ(text->text(), "Hi\u00A0[smile]!");
  EXPECT_EQ(text->outputText(), u"Hi\u00A0\u2004\u2003\u2004!");
  ASSERT_THAT(text->emojiInfos(), SizeIs(1));
  EXPECT_EQ(text->emojiInfos()[0].len, 7);
  // The output has 7 units: H, i, the space, three for the holder and the exclamation mark. With
  // the picture's quad that makes 8 quads, so the emoji starts at vertex 28.
  const auto& mesh = Build();
  // One quad per unit of the laid-out text, then the emoji's quad, drawn from the second channel.
  ASSERT_EQ(mesh.vertexCount(), 8 * 4);
  const auto& emoji = mesh.vertices();
  // The picture's texture corners are pulled inwards by 1/128 of its cell, so the sampled area
  // runs from 0.5 + d to 0.5625 - d.
  const float d = 0.0625f / 128;
  EXPECT_FLOAT_EQ(emoji[28].uv1.x, 0.5f + d);
  EXPECT_FLOAT_EQ(emoji[28].uv1.y, 0.25f + d);
  EXPECT_FLOAT_EQ(emoji[30].uv1.x, 0.5f + 0.0625f - d);
  EXPECT_EQ(emoji[28].uv0, Vector2(0));
  // Its box stands over the holder's cell, enlarged by a fifth of the font size and lowered by the offset.
  const auto& holder = text->cachedTextGenerator().characters()[4];
  const float left = holder.cursorPos.x, right = left + holder.charWidth;
  EXPECT_NEAR((emoji[28].position.x + emoji[30].position.x) / 2, (left + right) / 2, 1e-3);
  // With a font size of 20 the enlarged box is 24 high, so its middle lies 12 below the cursor.
  // The table's offset of 2 lowers it to 14.
  EXPECT_NEAR((emoji[28].position.y + emoji[29].position.y) / 2, holder.cursorPos.y - 0.6f * 20 - 2, 1e-3);
}

// Tags are matched with their case, and a blank inside the brackets breaks one. Of the four, only
// [ok] is replaced; the others keep their letters, though blanks still become no-break spaces.
TEST_F(EmojiTextTest, TagsOutsideTheTableOrThePatternStayAsWritten) {
  text->SetText("[Smile] [smi le] [ok] [é]");
  EXPECT_EQ(text->outputText(), u"[Smile]\u00A0[smi\u00A0le]\u00A0\u2004\u2003\u2004\u00A0[é]");
  EXPECT_THAT(text->emojiInfos(), SizeIs(1));
  // Without rich text nothing is replaced and the earlier emoji stay in force.
  text->SetRichText(false);
  text->SetText("[smile]");
  EXPECT_EQ(text->outputText(), u"[smile]");
  EXPECT_THAT(text->emojiInfos(), SizeIs(1));
}

TEST_F(EmojiTextTest, ALinkLosesItsMarkUpAndIsClickedByName) {
  text->SetText("<a href=shop_under_line><color='#FF0000'>Buy</color></a> now");
  EXPECT_EQ(text->outputText(), u"<color='#FF0000'>Buy</color>\u00A0now");
  ASSERT_THAT(text->hrefInfos(), SizeIs(1));
  const auto& link = text->hrefInfos()[0];
  EXPECT_EQ(link.name, "shop_under_line");
  EXPECT_TRUE(link.supportUnderline);
  EXPECT_EQ(link.UnderColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(link.startCharIndex, 0);
  // Both indices count units of the output text, and the end is the last unit itself. The opening
  // colour tag takes 17 units, Buy 3 and the closing tag 8, so the link runs from 0 to 27.
  EXPECT_EQ(link.endCharIndex, 27);
  const auto& mesh = Build();
  ASSERT_THAT(text->hrefInfos()[0].boxes, SizeIs(1));
  const Rect box = text->hrefInfos()[0].boxes[0];
  // The box covers "Buy" and 5 units more on each side; the underline spans the letters alone.
  const auto& chars = text->cachedTextGenerator().characters();
  // The colour tag keeps its places in the generator's list, so the letters B and y are characters
  // 17 and 19.
  EXPECT_NEAR(box.x, chars[17].cursorPos.x - 5, 1e-3);
  EXPECT_NEAR(box.max().x, chars[19].cursorPos.x + chars[19].charWidth + 5, 1e-3);
  // The underline is the last quad added, hence the last four vertices.
  const auto& underline = mesh.vertices()[size_t(mesh.vertexCount() - 4)];
  EXPECT_EQ(underline.color, (ByteColor{255, 0, 0, 255}));
  EXPECT_NEAR(underline.position.x, box.x + 5, 1e-3);
  EXPECT_THAT(ClickAt(Centre(box)), ElementsAre("shop_under_line"));
  // One full width from the centre is half a width past the right edge, so no link is hit and the
  // event fires with an empty name.
  EXPECT_THAT(ClickAt(Centre(box) + Vector2(box.width, 0)), ElementsAre(""));
}

TEST_F(EmojiTextTest, TwoLinksInARowAndALinkThatWraps) {
  text->SetText("<a href=x>one</a><a href=y>two</a>");
  EXPECT_EQ(text->outputText(), u"onetwo");
  Build();
  ASSERT_THAT(text->hrefInfos(), SizeIs(2));
  EXPECT_THAT(ClickAt(Centre(text->hrefInfos()[1].boxes.at(0))), ElementsAre("y"));

  // A link over two lines has one box per line (lines further apart than the font size).
  text->SetLineSpacing(1.5f);
  text->SetText("<a href=long>first\nsecond</a>");
  Build();
  const auto& boxes = text->hrefInfos().at(0).boxes;
  ASSERT_GE(boxes.size(), 2u);
  // The y axis points up, so the first line has the larger y.
  EXPECT_GT(boxes[0].y, boxes[1].y);
}

// The button covers x from 80 to 120 and y from -20 to 20. The point (110, 10) is inside and (150,
// 0) is not. The last click hits its centre, but an inactive button must not run its action.
TEST_F(EmojiTextTest, AClickOffEveryLinkReachesPassThroughButtonsAndFiresAnEmptyName) {
  text->SetText("plain");
  Build();
  auto* button = Add<engine::Button>("btnBehind", Vector2(100, 0), Vector2(40, 40));
  int pressed = 0;
  text->AddPenetrateBtnAction(button, [&] { ++pressed; });
  EXPECT_THAT(ClickAt({110, 10}), ElementsAre(""));
  EXPECT_EQ(pressed, 1);
  EXPECT_THAT(ClickAt({150, 0}), ElementsAre(""));
  EXPECT_EQ(pressed, 1);
  button->sceneObject().SetActive(false);
  ClickAt({100, 0});
  EXPECT_EQ(pressed, 1);
}

// An opening tag pairs with the first closing tag after it. A second closing tag therefore stays
// as text, and so does an opening tag inside a link. The name must not be empty, and a line break
// may stand between a and href.
TEST_F(EmojiTextTest, MalformedLinksAndColoursNeverFail) {
  const struct {
    const char* text;
    std::u16string output;
    int links;
  } cases[] = {
      {"<a href=x>open", u"<a\u00A0href=x>open", 0},         {"<ahref=x>t</a>", u"<ahref=x>t</a>", 0},
      {"<a  href=>t</a>", u"<a\u00A0\u00A0href=>t</a>", 0},  {"<a href=x>t</a></a>", u"t</a>", 1},
      {"<a href=x><a href=y>t</a>", u"<a\u00A0href=y>t", 1}, {"<a\nhref=x>t</a>", u"t", 1},
  };
  for (const auto& c : cases) {
    text->SetText(c.text);
    EXPECT_EQ(text->outputText(), c.output) << c.text;
    EXPECT_EQ(int(text->hrefInfos().size()), c.links) << c.text;
  }
  text->SetText("<a href=bad><color='zz'>t</color></a>");
  EXPECT_EQ(text->hrefInfos().at(0).UnderColor, kWhite);
  for (const char* colour : {"", "#12", "#GG0000", "red"}) EXPECT_EQ(EmojiText::HexToColor(colour), kWhite);
  EXPECT_EQ(EmojiText::HexToColor("#00ff80"), (Color{0, 1, 128 / 255.f, 1}));
}

// A repeated tag keeps its first entry, so x stays 0.5 and not 0.1, and a trailing carriage return
// does not spoil the offset. The line for [s] has all eight fields, yet it is left out because
// reading ended before it.
TEST_F(EmojiTextTest, TheTableTakesTheFirstLineOfATagAndStopsAtAMalformedOne) {
  EmojiText::SetEmojitIndexDic({"header", "a\t[q]\tb\t0.5\t0.25\t0.0625\t0\t2\r",
                                "a\t[q]\tb\t0.1\t0.1\t0.1\t0\t0", "", "a\t[r]\tb\t1\t1\t1\t0",
                                "a\t[s]\tb\t1\t1\t1\t0\t0"});
  // This is a reference that is read again after the table is loaded a second time, so the class
  // must keep one map and change it in place.
  const auto& index = EmojiText::EmojiIndex();
  ASSERT_TRUE(index.contains("[q]"));
  EXPECT_FLOAT_EQ(index.at("[q]").x, 0.5f);
  EXPECT_FLOAT_EQ(index.at("[q]").offsetY, 2);
  EXPECT_FALSE(index.contains("[r]"));
  EXPECT_FALSE(index.contains("[s]"));
  EmojiText::SetEmojitIndexDic({"header", "a\t[t]\tb\tx1\t1\t1\t0\t0"});
  EXPECT_FALSE(index.contains("[t]"));
}

TEST_F(EmojiTextTest, MeasuresAddTheirMarginsAndTheScreenScale) {
  text->SetText("measure me");
  const float width = text->cachedTextGeneratorForLayout().GetPreferredWidth(
      engine::ToUtf8(text->outputText()), text->GetGenerationSettings(Vector2(0)));
  // The property adds a margin of 6 to the measured width; the method of similar name does not.
  EXPECT_FLOAT_EQ(text->preferredWidth(), width + 6);
  // 1334 x 750 is within 16:9, so the design height sets the scale: 1 here.
  EXPECT_FLOAT_EQ(text->GetPreferredWidth(), width);
  // This screen is wider than 16:9 (about 2.17 against 1.78), so the scale now comes from the
  // width: 1340 / 2340, about 0.57.
  engine::Screen::SetSize(2340, 1080);
  text->SetVerticesDirty();
  auto settings = text->GetGenerationSettings(Vector2(0));
  settings.scaleFactor = 1340.f / 2340;
  EXPECT_FLOAT_EQ(text->GetPreferredWidth(),
                  text->cachedTextGeneratorForLayout().GetPreferredWidth(text->text(), settings));
}

// None of the 20000 openings has a closing tag, so a parser that searched to the end of the text
// for each would take quadratic time over some 340000 characters. The bytes at the end are not
// valid UTF-8. The second text shows that no limit cuts off a long run of good links and emoji.
TEST_F(EmojiTextTest, LongHostileTextsProcessWhole) {
  std::string hostile;
  for (int i = 0; i < 20000; ++i) hostile += "<a href=x>[smile[";
  hostile += "\xff\xfe broken";
  text->SetText(hostile);
  EXPECT_TRUE(text->hrefInfos().empty());
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "<a href=n><color='#0000FF'>[ok]</color></a>";
  text->SetText(many);
  EXPECT_EQ(text->hrefInfos().size(), 5000u);
  EXPECT_EQ(text->emojiInfos().size(), 5000u);
}

}  // namespace
}  // namespace ormo::ui::test
