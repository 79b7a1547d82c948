// The content that the start-up looks for and a game may leave out (the UI font, the global sound banks, the
// chat word list, the emoji table, the two shader bundles): a bare game boots with one information record
// for each piece that names it and what goes without it, no error and no native stack; a piece that the
// package holds and that is damaged is still an error.
#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::TestClient;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

struct Record {
  std::string tag;
  std::string text;
};

// The log file's records, "[TAG：HH:mm:ss]message", one a line ("\r\n"); a message's own breaks are "\n".
std::vector<Record> ReadLog(const fs::path& data) {
  std::vector<Record> records;
  if (!fs::exists(data / "logs")) return records;
  static const std::regex kHead(R"(\[(INFO|WARN|ERROR|SYS|COLOR)：\d\d:\d\d:\d\d\])");
  for (const fs::directory_entry& file : fs::directory_iterator(data / "logs")) {
    const std::string all = test::ReadFile(file.path());
    for (size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string record = all.substr(at, end - at);
      std::smatch head;
      if (std::regex_search(record, head, kHead, std::regex_constants::match_continuous))
        records.push_back({head[1], record.substr(head.length())});
    }
  }
  return records;
}

std::vector<std::string> Texts(const std::vector<Record>& records, const std::string& tag) {
  std::vector<std::string> texts;
  for (const Record& record : records)
    if (record.tag == tag) texts.push_back(record.text);
  return texts;
}

int Count(const std::vector<std::string>& texts, const std::string& part) {
  return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& text) {
    return text.find(part) != std::string::npos;
  }));
}

constexpr const char* kConfig =
    R"({"resType": 2, "luaType": 2, "luaEncrypt": 1, "appVersion": "1.0", "frameRate": 30, "showLog": 1})";
constexpr const char* kMain = R"(
started = true
OrmoApp.Instance:CheckShaderLoaded(function() shadersIn = true end)
)";

const char* const kOptional[] = {
    "Font/MicrosoftYaHei.ttf",
    "SoundBanks/Mobile/master.strings.bytes",
    "SoundBanks/Mobile/master.bytes",
    "SoundBanks/Mobile/ui.bytes",
    "SoundBanks/Mobile/battle.bytes",
    "SoundBanks/Mobile/scene.bytes",
    "SoundBanks/Mobile/boss.bytes",
    "SoundBanks/Mobile/role.bytes",
    "Filter/filterChat.txt",
    "Emoji/emoji.txt",
    "preloadshader",
    "allshader",
};

bool Started(TestClient& client) { return client.Lua("assert(started)").empty(); }

TEST(OptionalContent, ABareGameSaysOnceForEachMissingPieceWhatGoesWithoutIt) {
  TestClient client(FileTree{{"config/game.json", kConfig}, {"lua/Main.lua", kMain}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Started(client); }, 400));
  // Shader waiters are answered although no shader bundle came.
  EXPECT_TRUE(client.StepUntil([&] { return client.Lua("assert(shadersIn)").empty(); }, 100));
  client.Step(20);
  EXPECT_EQ(client.Finish(), 0);

  const std::vector<Record> records = ReadLog(client.data());
  const std::vector<std::string> infos = Texts(records, "INFO");
  for (const char* piece : kOptional)
    EXPECT_EQ(Count(infos, std::string("[ResourceManager] the package has no ") + piece + ": "), 1) << piece;
  EXPECT_THAT(Texts(records, "ERROR"), IsEmpty());
  EXPECT_THAT(Texts(records, "WARN"), IsEmpty());
  for (const Record& record : records) EXPECT_THAT(record.text, Not(HasSubstr(" + 0x")));
}

TEST(OptionalContent, APiecePackedButDamagedIsStillAnError) {
  const test::PackageFolder package = TestClient::Pack(
      FileTree{{"config/game.json", kConfig},
               {"lua/Main.lua", kMain},
               {"assets/Emoji/emoji.txt",
                "id\ttag\tname\tx\ty\tsize\taddedSize\toffsetY\n1\t[smile]\tsmile\t0\t0.5\t0.5\t0\t2\n"}});
  ASSERT_THAT(package.packing_failure, IsEmpty());
  int cut = 0;
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(package.path))
    if (file.path().filename().string().starts_with("emoji_") && file.path().extension() == ".ab") {
      fs::resize_file(file.path(), fs::file_size(file.path()) / 2);
      ++cut;
    }
  ASSERT_EQ(cut, 1);

  TestClient client(package, {});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Started(client); }, 400));
  client.Step(20);
  client.Finish();
  const std::vector<Record> records = ReadLog(client.data());
  EXPECT_EQ(Count(Texts(records, "INFO"), "the package has no Emoji/emoji.txt"), 0);
  EXPECT_THAT(Texts(records, "ERROR"), Contains(HasSubstr("emoji")));
}

}  // namespace
}  // namespace ormo::app
