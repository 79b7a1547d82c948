// The sample game's road, as ./dev run takes it: the sample and its next version packed by the real
// ormo-pack, its server started with the next version on offer, the real ormo booted headless from the
// scrambled byte-code archive, and everything stopped again.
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

// The sample and its next version, packed by the real ormo-pack.
struct SamplePackages {
  fs::path checkout = Checkout();
  fs::path package = FreshFolder("sample") / "package";
  fs::path next = FreshFolder("sample-next") / "package";
  PackerRun packed = RunPacker(checkout / "sample", package);
  PackerRun packedNext = RunPacker(NextVersionSources(checkout / "sample", "sample-next-source"), next);
};

// Plays the sample's tour headless to its end (it quits by itself) against `content`, the content server's
// address.
std::pair<int, std::string> Play(const SamplePackages& packages, const SampleServer& server,
                                 const std::string& content, const fs::path& data) {
  return RunToEnd(fmt::format(
      "ORMO_SAMPLE_TOUR=1 ORMO_SAMPLE_SERVER={} ORMO_SAMPLE_CONTENT={} '{}' --package '{}' --data '{}' "
      "--headless --frames 30000",
      server.Address("game"), content, (Programs() / "ormo").string(), packages.package.string(),
      data.string()));
}

// The whole road: the update from the content server and the restart into it, the login, the world, the
// fight, the bag, chat, the cutscene, the lost connection and the reconnection, the quality change and the
// quit, with no error; and a later boot that finds nothing to fetch.
TEST(SampleGame, PatchesRestartsIntoTheNewVersionAndPlaysThroughOverAnEncryptedSession) {
  const SamplePackages packages;
  ASSERT_FALSE(packages.checkout.empty()) << "no sample above " << Programs();
  ASSERT_EQ(packages.packed.status, 0) << packages.packed.output;
  ASSERT_EQ(packages.packedNext.status, 0) << packages.packedNext.output;
  const fs::path data = FreshFolder("sample-data");
  // the scripts travel as scrambled byte code
  const std::string archive = ReadFile(packages.package / "assets/resources/android/lua/kvscript64.bytes");
  EXPECT_THAT(archive, ::testing::Not(HasSubstr("Adventurer")));

  SampleServer server(packages.checkout / "sample" / "web", packages.next);
  const std::string address = server.Address("game");
  ASSERT_THAT(address, ::testing::MatchesRegex("127\\.0\\.0\\.1:[0-9]+")) << server.firstLine();
  const std::string content = "http://" + server.Address("http");

  const auto [status, output] = Play(packages, server, content, data);
  EXPECT_EQ(status, 0) << output;
  // the installed version finds the next one, fetches it, commits it and restarts into it
  EXPECT_THAT(output, HasSubstr("[Main] Content 1, as installed"));
  EXPECT_THAT(output, HasSubstr("[Patch] a newer version: 2 files to fetch"));
  EXPECT_THAT(output, HasSubstr("[Patch] the update is in place; the client restarts into it"));
  EXPECT_THAT(output, HasSubstr("[Main] Content 2, patched from the content server"));
  EXPECT_THAT(output, HasSubstr("[Patch] nothing to fetch: this is the newest version"));
  const size_t restarted = output.find("[Main] Content 2");
  EXPECT_EQ(output.find("[Login] nobody pressed Log in"),
            output.find("[Login] nobody pressed Log in", restarted))
      << "the login waits for the new version";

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
  EXPECT_THAT(output, HasSubstr("[Hud] graphics quality changed from level 2 to 1"));
  EXPECT_THAT(output, ::testing::ContainsRegex("\\[Main\\] quitting at frame [0-9]+"));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("rror")));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("warning")));
  // its music, packed from the sample's banks, plays (silently, without a display)
  EXPECT_THAT(output, HasSubstr("[Sound] the music plays: true"));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("load bank")));

  // A later boot of the same installation starts in the new version and fetches only the list.
  const auto [againStatus, again] = Play(packages, server, content, data);
  EXPECT_EQ(againStatus, 0) << again;
  EXPECT_THAT(again, HasSubstr("[Main] Content 2, patched from the content server"));
  EXPECT_THAT(again, HasSubstr("[Patch] nothing to fetch: this is the newest version"));
  EXPECT_THAT(again, ::testing::Not(HasSubstr("[Main] Content 1")));
  EXPECT_THAT(again, ::testing::Not(HasSubstr("rror")));

  const auto [serverStatus, serverOutput] = server.Stop();
  EXPECT_EQ(serverStatus, 0);
  EXPECT_THAT(serverOutput, HasSubstr("login: Adventurer"));
  EXPECT_THAT(serverOutput, HasSubstr("http: GET /notice.txt -> 200"));
  const auto count = [&](const std::string& line) {
    size_t found = 0;
    for (size_t at = serverOutput.find(line); at != std::string::npos; at = serverOutput.find(line, at + 1))
      ++found;
    return found;
  };
  // three boots ask for the list; the first alone fetches the update
  EXPECT_EQ(count("http: GET /patch/resource.json -> 200"), 3u) << serverOutput;
  EXPECT_EQ(count("http: GET /patch/assetbundle.ab -> 200"), 1u) << serverOutput;
  EXPECT_EQ(count("http: GET /patch/lua/kvscript64.bytes -> 200"), 1u) << serverOutput;
  EXPECT_THAT(serverOutput, ::testing::Not(HasSubstr("-> 404")));
  EXPECT_THAT(serverOutput, HasSubstr("stopped"));
}

// A content server that is down, or answers its list with garbage, costs the player nothing but a warning:
// the installed version plays through.
TEST(SampleGame, WithoutAUsableContentServerTheInstalledVersionPlays) {
  const SamplePackages packages;
  ASSERT_EQ(packages.packed.status, 0) << packages.packed.output;
  const fs::path garbage = FreshFolder("garbage-patch");
  WriteFile(garbage / "assets/resources/android/assetbundle/resource_base.json", "<html>Bad gateway</html>");
  SampleServer server(packages.checkout / "sample" / "web", garbage);
  const struct {
    std::string content;
    std::string warning;
  } cases[] = {
      {"http://127.0.0.1:1", "[Patch] warning: the content server did not answer with its list"},
      {"http://" + server.Address("http"), "[Patch] warning: the content server's list does not read"},
  };
  for (const auto& [content, warning] : cases) {
    const auto [status, output] = Play(packages, server, content, FreshFolder("sample-data"));
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, HasSubstr(warning + "; the installed version plays"));
    EXPECT_THAT(output, HasSubstr("[Main] Content 1, as installed"));
    EXPECT_THAT(output, ::testing::ContainsRegex("\\[Main\\] Adventurer is in the game"));
    EXPECT_THAT(output, ::testing::ContainsRegex("\\[Main\\] quitting at frame [0-9]+"));
    EXPECT_THAT(output, ::testing::Not(HasSubstr("rror")));
  }
}

// A package whose navigation mesh is missing or damaged: the hero finds no way to the monster, strikes where
// it stands once for each try, and the game plays on to its end.
TEST(SampleGame, WithoutItsNavigationMeshTheSamplePlaysOn) {
  const SamplePackages packages;
  ASSERT_EQ(packages.packed.status, 0) << packages.packed.output;
  fs::path mesh;
  for (const auto& entry :
       fs::directory_iterator(packages.package / "assets/resources/android/assetbundle/world/arena"))
    if (entry.path().filename().string().starts_with("arena.navmesh_")) mesh = entry.path();
  ASSERT_FALSE(mesh.empty());
  const std::string bytes = ReadFile(mesh);
  SampleServer server(packages.checkout / "sample" / "web", packages.next);
  for (const bool damaged : {true, false}) {
    if (damaged) {
      std::string spoiled = bytes;
      for (size_t i = spoiled.size() / 2; i < spoiled.size(); ++i) spoiled[i] = static_cast<char>(0xA5 ^ i);
      WriteFile(mesh, spoiled);
    } else {
      fs::remove(mesh);
    }
    const auto [status, output] = Play(packages, server, "http://127.0.0.1:1", FreshFolder("sample-data"));
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, HasSubstr("[Arena] the hero finds no way round the wall")) << damaged;
    EXPECT_THAT(output, HasSubstr("[Arena] the hero cannot reach the monster and leaves the fight"))
        << damaged;
    EXPECT_THAT(output, HasSubstr("[Main] the tour is over; the sample quits")) << damaged;
    EXPECT_THAT(output, ::testing::ContainsRegex("\\[Main\\] quitting at frame [0-9]+")) << damaged;
    size_t tries = 0, strikes = 0;
    for (size_t at = 0; (at = output.find("[Arena] the hero finds no way", at)) != std::string::npos; ++at)
      ++tries;
    for (size_t at = 0; (at = output.find("[Arena] the hero strikes (", at)) != std::string::npos; ++at)
      ++strikes;
    EXPECT_EQ(strikes, tries) << "one strike answers each failed walk";
  }
}

}  // namespace
}  // namespace ormo::test
