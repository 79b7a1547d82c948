// A client booted in a temporary folder, its frames stepped by hand: the test writes a source tree, the real
// ormo-pack packs it, and ormo's own frame loop (app::Runner) runs the package headless under a fixed step,
// one frame per Step. Lua written by the test runs inside the client's script machine.
//
// One client at a time per process: the client owns the engine's world and every class-wide value, and
// puts them back (ResetGlobals) when it ends.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/runner.h"
#include "tests/support/file_tree.h"

namespace ormo::test {

// A package that an earlier Pack made.
// A package made by the packer. One that could not be packed keeps the packer's words, so that every
// client made from it fails its own test: a suite that packs once in its set-up would otherwise only skip.
struct PackageFolder {
  explicit PackageFolder(std::filesystem::path folder, std::string failure = {})
      : path(std::move(folder)), packing_failure(std::move(failure)) {}
  std::filesystem::path path;
  std::string packing_failure;  // empty when the package was packed
};

class TestClient {
 public:
  static constexpr double kFixedStep = 0.02;  // seconds per frame

  // Packs `sources` (a game.json is added when they have none) into a fresh package; `data` is written
  // into the fresh data folder before the client starts. A packing mistake fails the test.
  explicit TestClient(const FileTree& sources, const FileTree& data = {});
  // A client of a package made earlier, with a fresh data folder.
  TestClient(const PackageFolder& package, const FileTree& data);
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  static PackageFolder Pack(const FileTree& sources);

  // Draws each frame offscreen, and the last into `screenshot` when the client finishes. Before Start.
  void DrawTo(std::filesystem::path screenshot) { screenshot_ = std::move(screenshot); }
  // The runner's start; false when the client could not start.
  bool Start();
  // Runs up to `frames` frames; false once the loop has ended.
  bool Step(int frames = 1);
  // Steps until `done` answers true, at most `limit` frames; answers whether it did.
  bool StepUntil(const std::function<bool()>& done, int limit);
  // Ends the run as the program does and answers its exit status. Further calls answer the same.
  int Finish();

  // Runs `text` in the client's script machine; answers the error it raised, or "" when it ran.
  std::string Lua(std::string_view text);

  long frames() const;
  const std::filesystem::path& package() const { return package_; }
  const std::filesystem::path& data() const { return data_; }
  void SetDataFolder(std::filesystem::path data) { data_ = std::move(data); }

 private:
  std::filesystem::path package_;
  std::filesystem::path data_;
  std::filesystem::path screenshot_;
  std::unique_ptr<app::Runner> runner_;
  bool running_ = false;
  bool finished_ = false;
  int status_ = 0;
};

}  // namespace ormo::test
