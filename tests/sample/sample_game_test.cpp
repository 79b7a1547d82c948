// The sample game's road, as ./dev run takes it: the sample packed by the real ormo-pack, its server started,
// the real ormo booted headless from the scrambled byte-code archive, and everything stopped again.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"
#include "tests/support/sample_server.h"

namespace ormo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs a program to its end; its status and its output, both streams.
std::pair<int, std::string> RunToEnd(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, output};
  std::array<char, 4096> buffer;
  for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    output.append(buffer.data(), got);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(SampleGame, LogsInOverAnEncryptedSessionAndHearsThePushedWelcome) {
  const fs::path checkout = Checkout();
  ASSERT_FALSE(checkout.empty()) << "no sample above " << Programs();
  const fs::path package = FreshFolder("sample") / "package";
  const fs::path data = FreshFolder("sample-data");
  const PackerRun packed = RunPacker(checkout / "sample", package);
  ASSERT_EQ(packed.status, 0) << packed.output;
  // the scripts travel as scrambled byte code
  const std::string archive = ReadFile(package / "assets/resources/android/lua/kvscript64.bytes");
  EXPECT_THAT(archive, ::testing::Not(HasSubstr("Adventurer")));

  SampleServer server(checkout / "sample" / "web");
  const std::string address = server.Address("game");
  ASSERT_THAT(address, ::testing::MatchesRegex("127\\.0\\.0\\.1:[0-9]+")) << server.firstLine();

  const auto [status, output] = RunToEnd(fmt::format(
      "ORMO_SAMPLE_SERVER={} ORMO_SAMPLE_CONTENT=http://{} '{}' --package '{}' --data '{}' "
      "--headless --frames 1200",
      address, server.Address("http"), (Programs() / "ormo").string(), package.string(), data.string()));
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("[Login] encrypted session open to " + address));
  EXPECT_THAT(output, ::testing::ContainsRegex("logged in by remote call as Adventurer, player [0-9]+"));
  EXPECT_THAT(output, HasSubstr("pushed message: \"Welcome to Ormo, Adventurer\" (1 online)"));
  // the login panel, a template from the sample's bundles, followed the login
  EXPECT_THAT(output, ::testing::ContainsRegex(
                          "\\[Main\\] Adventurer is in the game .*; the panel says: pushed message"));

  EXPECT_THAT(output, HasSubstr("[Main] notice over HTTP: Welcome to the Ormo sample."));
  EXPECT_THAT(output, HasSubstr("[Showcase] cutscene clip 2: ...and time slows as the hero sets out."));
  EXPECT_THAT(output, HasSubstr("[Showcase] the cutscene is over; time runs at 1.00"));
  // the hero walks round the wall, strikes twice, and the monster flashes, falls back, falls and dissolves
  EXPECT_THAT(output, ::testing::ContainsRegex(
                          "\\[Arena\\] the hero walks round the wall to \\(3\\.[0-9], 0\\.[0-9]\\)"));
  EXPECT_THAT(output, HasSubstr("[Arena] the monster flashes and is knocked back"));
  EXPECT_THAT(output, HasSubstr("[Arena] the monster falls and dissolves"));
  EXPECT_THAT(output, HasSubstr("[Arena] the monster is gone"));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("refused")));
  EXPECT_THAT(output, ::testing::ContainsRegex("\\[Showcase\\] the missile hit at .*; the camera shakes"));
  // chat from another player arrives masked
  EXPECT_THAT(output, HasSubstr("[Chat] Mira: Well met [smile]! Join my <a href=party><color='#8fd8ff'>party"
                                "</color></a> by the wall, you **** slowpoke."));
  // the connection drops and comes back, the quality changes, and the sample quits by itself
  EXPECT_THAT(output, HasSubstr("[Login] the connection was lost; reconnecting"));
  EXPECT_THAT(output, HasSubstr("[Main] Adventurer is back in the game after the reconnection"));
  EXPECT_THAT(output, ::testing::ContainsRegex("\\[Bag\\] the potions tab is open"));
  EXPECT_THAT(output, HasSubstr("[Bag] the bag is shut"));
  EXPECT_THAT(output, HasSubstr("[Main] graphics quality changed from level 2 to 1"));
  EXPECT_THAT(output, ::testing::ContainsRegex("\\[Main\\] quitting at frame [0-9]+"));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("rror")));
  // its music, packed from the sample's banks, plays (silently, without a display)
  EXPECT_THAT(output, HasSubstr("[Sound] the music plays: true"));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("load bank")));

  const auto [serverStatus, serverOutput] = server.Stop();
  EXPECT_EQ(serverStatus, 0);
  EXPECT_THAT(serverOutput, HasSubstr("login: Adventurer"));
  EXPECT_THAT(serverOutput, HasSubstr("http: GET /notice.txt -> 200"));
  EXPECT_THAT(serverOutput, HasSubstr("stopped"));
}

}  // namespace
}  // namespace ormo::test
