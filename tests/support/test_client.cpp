/*
 * Packs a source tree with the real packer, then drives app::Runner over the package frame by
 * frame. Start creates the runner, Step advances it while running_ holds, and Finish ends it once
 * and keeps the status. Globals are reset both before the start and after the runner is gone.
 */
#include "tests/support/test_client.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "script/host/lua_manager.h"
#include "tests/support/packer_run.h"

namespace ormo::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultConfig =
    R"({"resType": 2, "luaType": 1, "appVersion": "1.0", "frameRate": 30})";

fs::path FreshNumbered(const char* name) {
  // The counter gives each client of this process folders of its own.
  static std::atomic<int> count = 0;
  return FreshFolder(std::string(name) + std::to_string(count++));
}

}  // namespace

PackageFolder TestClient::Pack(const FileTree& sources) {
  const fs::path source = FreshNumbered("client-source");
  FileTree tree = sources;
  tree.try_emplace("config/game.json", kDefaultConfig);
  WriteTree(source, tree);
  const fs::path package = FreshNumbered("client-package") / "package";
  const PackerRun packed = RunPacker(source, package);
  // Doesn't stop the test: the packer's words travel on in the PackageFolder, and the constructor
  // reports them again for each client.
  EXPECT_EQ(packed.status, 0) << packed.output;
  return PackageFolder(package, packed.status == 0 ? std::string() : packed.output);
}

TestClient::TestClient(const FileTree& sources, const FileTree& data) : TestClient(Pack(sources), data) {}

TestClient::TestClient(const PackageFolder& package, const FileTree& data)
    : package_(package.path), data_(FreshNumbered("client-data")) {
  if (!package.packing_failure.empty())
    ADD_FAILURE() << "the package could not be packed: " << package.packing_failure;
  WriteTree(data_, data);
}

TestClient::~TestClient() {
  Finish();
  // The runner goes while the globals are still as it left them; the reset comes last.
  runner_.reset();
  ResetGlobals();
}

bool TestClient::Start() {
  ResetGlobals();
  app::CommandLine line;
  line.package = package_.string();
  line.data = data_.string();
  line.headless = true;
  line.fixed_step = kFixedStep;
  line.screenshot = screenshot_.string();
  runner_ = std::make_unique<app::Runner>(line);
  running_ = runner_->Start();
  return running_;
}

bool TestClient::Step(int frames) {
  for (int i = 0; i < frames && running_; ++i) running_ = runner_->Step();
  return running_;
}

bool TestClient::StepUntil(const std::function<bool()>& done, int limit) {
  // done is asked before each step and once after the last, so a limit of 3 means at most three
  // frames and four questions. If the loop ends early, the last frame still counts.
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    if (!Step()) return done();
  }
  return done();
}

int TestClient::Finish() {
  // Before Start there is nothing to end: the answer is 0, and a later Finish still works.
  if (!runner_ || finished_) return status_;
  finished_ = true;
  running_ = false;
  status_ = runner_->Finish();
  return status_;
}

std::string TestClient::Lua(std::string_view text) {
  if (!script::LuaManager::HasInstance() || !script::LuaManager::Instance().GetEnv())
    return "the client has no script machine yet";
  try {
    script::LuaManager::Instance().DoString(text);
    return "";
  } catch (const std::exception& error) {
    return error.what();
  }
}

long TestClient::frames() const { return runner_ ? runner_->frames_run() : 0; }

}  // namespace ormo::test
