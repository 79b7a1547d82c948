#include <gmock/gmock.h>

#include "lua_fixture.h"
#include "ui/filter/keyword_filter.h"

namespace ormo::ui::test {
namespace {

class FilterTest : public UiLuaTest {
 protected:
  // Loads `list` and steps the frames the routine needs: one per 50 lines, and one to start.
  void Load(const std::string& list, int frames) {
    KeywordFilter::LoadString(list);
    Frames(frames);
  }
};

TEST_F(FilterTest, MasksByTheLongestPathWithoutBacktracking) {
  Load("bad\nbat\nabc\nx\n", 2);
  const std::pair<const char*, const char*> cases[] = {
      {"bad boy", "*** boy"}, {"batbad", "******"}, {"ba", "ba"},     {"bab", "bab"}, {"xax", "*a*"},
      {"ax", "a*"},           {"abcd", "***d"},     {"zabc", "z***"}, {"BAD", "BAD"}, {"", ""},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(KeywordFilter::searchKeyword(text), masked) << text;
}

TEST_F(FilterTest, AWordInsideALongerRunThatFailsStaysUnmasked) {
  Load("abcd\nab\n", 2);
  EXPECT_EQ(KeywordFilter::searchKeyword("abx"), "**x");
  EXPECT_EQ(KeywordFilter::searchKeyword("abcd"), "****");
  EXPECT_EQ(KeywordFilter::searchKeyword("abcx"), "abcx");
}

TEST_F(FilterTest, CountsUtf16UnitsAndKeepsTheLength) {
  Load("坏蛋\n😀\n", 2);
  EXPECT_EQ(KeywordFilter::searchKeyword("你是坏蛋吗"), "你是**吗");
  // A character outside the basic plane is two units, so two stars.
  EXPECT_EQ(KeywordFilter::searchKeyword("a😀b"), "a**b");
}

TEST_F(FilterTest, LinesAreTrimmedAndBlankLinesAddNothing) {
  Load("  bad \r\n\r\n \t\n\u3000x\u00A0\n", 2);
  EXPECT_EQ(KeywordFilter::searchKeyword("bad x  "), "*** *  ");
  EXPECT_EQ(KeywordFilter::Tree().rootCount(), 2u);
}

TEST_F(FilterTest, FiftyLinesAFrameAfterTheFirstStep) {
  std::string list;
  for (int i = 0; i < 120; ++i) list += "w" + std::to_string(i) + "z\n";
  KeywordFilter::LoadString(list);
  EXPECT_EQ(KeywordFilter::searchKeyword("w0z"), "w0z");  // the first step adds nothing
  Frame();
  EXPECT_EQ(KeywordFilter::searchKeyword("w49z w50z"), "**** w50z");
  Frame();
  EXPECT_EQ(KeywordFilter::searchKeyword("w99z w100z"), "**** w100z");
  Frame();
  EXPECT_EQ(KeywordFilter::searchKeyword("w119z"), "*****");
}

TEST_F(FilterTest, ALoadStillRunningAfterClearEndsQuietly) {
  std::string list;
  for (int i = 0; i < 200; ++i) list += "q" + std::to_string(i) + "\n";
  KeywordFilter::LoadString(list);
  Frame();
  KeywordFilter::Clear();
  Frames(6);
  EXPECT_EQ(KeywordFilter::searchKeyword("q1 q199"), "q1 q199");
  EXPECT_EQ(KeywordFilter::Tree().rootCount(), 0u);
}

TEST_F(FilterTest, BeforeAnyLoadAndForEmptyInputNothingChanges) {
  EXPECT_EQ(KeywordFilter::searchKeyword("anything"), "anything");
  KeywordFilter::LoadString("");
  KeywordFilter::LoadRescource(nullptr);
  Frames(3);
  EXPECT_EQ(KeywordFilter::searchKeyword("anything"), "anything");
}

// A word is a chain of nodes as deep as it is long: building and freeing it must not nest a call per node.
TEST_F(FilterTest, AWordOfHundredsOfThousandsOfUnitsLoadsMasksAndClears) {
  EXPECT_EQ(Fails(R"(KeywordFilter.LoadString(string.rep("A", 300000)))"), "");
  Frames(2);
  EXPECT_EQ(Fails(R"(
    local masked = KeywordFilter.searchKeyword(string.rep("A", 300000))
    assert(masked == string.rep("*", 300000), masked:sub(1, 20))
    KeywordFilter.Clear()
    assert(KeywordFilter.searchKeyword("AAA") == "AAA")
  )"),
            "");
  KeywordFilter::LoadString(std::string(200000, 'B'));
  Frames(2);
}  // the second word goes when the client resets its globals

}  // namespace
}  // namespace ormo::ui::test
