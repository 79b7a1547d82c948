// The sample game's road, as ./dev run takes it: the sample packed by the real ormo-pack, its server started,
// the real ormo booted headless from the scrambled byte-code archive, and everything stopped again.
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"

namespace ormo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

fs::path Programs() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The checkout this test was built from: the first folder above the programs that holds the sample.
fs::path Checkout() {
  for (fs::path at = Programs(); !at.empty() && at != at.root_path(); at = at.parent_path())
    if (fs::exists(at / "sample" / "pack.json")) return at;
  return {};
}

// The sample server as a child process whose output the test reads.
class SampleServer {
 public:
  explicit SampleServer(const fs::path& content) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipe[1], STDOUT_FILENO);
      const std::string program = (Programs() / "ormo-sample-server").string();
      const std::string folder = content.string();
      ::execl(program.c_str(), program.c_str(), "--content", folder.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe[1]);
    output_ = ::fdopen(pipe[0], "r");
    // The first line gives the addresses.
    std::array<char, 256> line{};
    if (output_ && std::fgets(line.data(), line.size(), output_)) first_ = line.data();
  }
  ~SampleServer() {
    Stop();
    if (output_) std::fclose(output_);
  }

  const std::string& firstLine() const { return first_; }
  // The address after `what` ("game" or "http") on the first line.
  std::string Address(std::string_view what) const {
    const std::string key = std::string(what) + " ";
    const size_t at = first_.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    return first_.substr(start, first_.find_first_of(" \n", start) - start);
  }

  // Stops it as ./dev run does; answers its exit status and the rest of its output.
  std::pair<int, std::string> Stop() {
    if (pid_ <= 0) return {-1, ""};
    ::kill(pid_, SIGTERM);
    std::string rest;
    std::array<char, 4096> buffer;
    for (size_t got; output_ && (got = std::fread(buffer.data(), 1, buffer.size(), output_)) > 0;)
      rest.append(buffer.data(), got);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, rest};
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string first_;
};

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
