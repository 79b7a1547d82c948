// The shader bundles from real bundle files: the preload bundle loaded whole, the main one asset by asset,
// shaders this device cannot run and duplicates passed over with a warning, one callback slot for the
// waiting scripts, and lookups that fall back to the engine.
#include "render/shader/shader_manager.h"

#include <gmock/gmock.h>

#include "core/logger.h"
#include "engine/assets/bundle/asset_codecs.h"
#include "engine/assets/bundle/bundle_writer.h"
#include "engine/assets/shader.h"
#include "engine/assets/texture.h"
#include "engine/base/log.h"
#include "engine/render/image.h"
#include "engine/time/time.h"
#include "render_fixture.h"

namespace ormo::render {
namespace {

using engine::AssetKind;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// A shader record: its name, render queue and, when above 0, the shader level it needs.
struct ShaderEntry {
  // The path below Assets/Shader/. It keeps two records apart in a bundle even when their shader
  // names are equal.
  const char* file;
  const char* name;
  // Also serves to tell which of two shaders with the same name was kept.
  int queue;
  int target = 0;
};

// Builds a whole bundle file in memory. The picture, when asked for, is an asset that is not a
// shader, for the case where a shader load meets one.
engine::Bytes Bundle(const std::string& name, std::initializer_list<ShaderEntry> shaders,
                     bool withPicture = false) {
  engine::BundleWriter writer(name);
  for (const ShaderEntry& entry : shaders) {
    engine::Shader shader;
    shader.set_name(entry.name);
    shader.source =
        std::string("#pragma name ") + entry.name + "\n#pragma queue " + std::to_string(entry.queue) + "\n" +
        (entry.target ? "#pragma target " + std::to_string(entry.target) + "\n" : "") + "void main() {}\n";
    writer.Add(AssetKind::Shader, std::string("Assets/Shader/") + entry.file, WriteShaderRecord(shader));
  }
  if (withPicture) {
    const std::vector<ByteColor> pixel = {{255, 255, 255, 255}};
    writer.Add(AssetKind::Texture, "Assets/Shader/noise.png",
               WriteTextureRecord(engine::Texture(), engine::EncodePng(1, 1, pixel)));
  }
  return writer.Build();
}

// The manager is one shared instance for all tests, so each test pairs Init with Destroy to start
// without the shaders and bundles of the one before.
class ShaderManagerTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::Time::SetFixedStep(0.02);  // loads finish in a fixed number of frames
    core::Logger::SetShowLog(true, false);
    engine::Log::SetEnabled(false);
    // The listener still gets the records while the log's own output is off. It joins before Init,
    // so warnings from there are caught as well.
    listener_ = engine::Log::AddListener([this](const engine::LogRecord& record) {
      if (record.level != engine::LogLevel::Info) warnings.emplace_back(record.text);
    });
    manager.Init();
    // Any component that can run routines would do; nothing is drawn with this camera.
    host = engine::SceneObject::Create("Loader")->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    manager.Destroy();
    // The listener holds a pointer to this fixture, so it has to go before the fixture does. It
    // stays until the manager is destroyed.
    engine::Log::RemoveListener(listener_);
    engine::Log::SetEnabled(true);
    RenderTest::TearDown();
  }
  // Starts a load on a component, as its callers do; its first step runs inside the start.
  void Start(engine::Routine routine) {
    done_ = false;
    // The lambda captures nothing and gets the load and the flag as arguments. A coroutine keeps
    // its arguments in its own frame, while captures live in the lambda object, which is gone once
    // this statement ends.
    host->StartRoutine([](engine::Routine load, bool* finished) -> engine::Routine {
      co_await std::move(load);
      *finished = true;
    }(std::move(routine), &done_));
  }
  // Gives up after 30 frames, so a load that never ends fails the test instead of hanging it. The
  // ASSERT leaves this method alone; the calling test goes on.
  void Wait() {
    for (int i = 0; i < 30 && !done_; ++i) Frames(1, 0.02);
    ASSERT_TRUE(done_);
  }
  void Run(engine::Routine routine) {
    Start(std::move(routine));
    Wait();
  }
  // The counter is held by reference, so it has to live as long as the manager may still call the
  // callback.
  engine::Callback<void()> Counting(int& calls) {
    return [&calls] { ++calls; };
  }

  ShaderManager& manager = ShaderManager::Instance();
  engine::Camera* host = nullptr;
  std::vector<std::string> warnings;

 private:
  int listener_ = 0;
  bool done_ = false;
};

TEST_F(ShaderManagerTest, ThePreloadBundleLoadsWholeKeepingTheFirstOfANameAndWhatTheDeviceRuns) {
  // Below the 45 that Test/Future asks for, so of the three records that one is passed over.
  SetShaderLevel(35);
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(
      Bundle("preloadshader.ab", {{"a.shader", "Test/A", 2000},
                                  {"a2.shader", "Test/A", 3000},
                                  {"future.shader", "Test/Future", 2000, 45}}));
  ASSERT_NE(bundle, nullptr);
  int first = 0, second = 0, late = 0;
  manager.CheckShaderLoaded(Counting(first));
  manager.CheckShaderLoaded(Counting(second));
  Run(manager.StartSetShaderAB(bundle, true));

  EXPECT_EQ(first, 0) << "one slot: only the last waiter hears";
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(manager.allShaderFinish());
  // Three records, one shader: the second Test/A is a duplicate and Test/Future cannot run. The
  // queue of 2000 below shows that the first Test/A won over the one with 3000.
  EXPECT_EQ(manager.shaderCount(), 1u);
  ASSERT_NE(manager.Find("Test/A"), nullptr);
  EXPECT_EQ(manager.Find("Test/A")->queue, 2000);
  // The key is the file name without its ".ab".
  EXPECT_THAT(manager.bundles(), Contains(testing::Key("preloadshader")));
  EXPECT_THAT(warnings, Contains("Duplicate shader: Test/A"));
  EXPECT_THAT(warnings, Contains("Not support shader: Test/Future"));

  manager.CheckShaderLoaded(Counting(late));
  EXPECT_EQ(late, 1) << "after the run a waiter hears at once";

  warnings.clear();
  EXPECT_NE(manager.Find("UI/Default"), nullptr) << "the engine's own shaders";
  EXPECT_EQ(manager.Find("Test/Nowhere"), nullptr);
  EXPECT_EQ(manager.Find(""), nullptr);
  // Exactly one warning for three lookups: the engine's shader is found, and an empty name gives
  // null without a word.
  EXPECT_THAT(warnings, ElementsAre("Can not find shader: Test/Nowhere"));
}

TEST_F(ShaderManagerTest, TheMainBundleWaitsForTheScriptsAndLoadsAssetByAsset) {
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(Bundle(
      "allshader.ab", {{"b.shader", "Test/B", 2000}, {"c.shader", "Test/C", 2000}}, /*withPicture=*/true));
  // With false the bundle is only noted under its name; StartLoadShaderAssets does the loading
  // later.
  Run(manager.StartSetShaderAB(bundle, false));
  EXPECT_EQ(manager.shaderCount(), 0u) << "registered, not loaded";
  EXPECT_FALSE(manager.bundles().at("allshader").loaded);

  int dropped = 0, waiting = 0;
  manager.CheckShaderLoaded(Counting(dropped));
  warnings.clear();
  Run(manager.StartLoadShaderAssets("elsewhere"));
  EXPECT_THAT(warnings, ElementsAre(HasSubstr("no shader bundle named \"elsewhere\"")));
  int later = 0;
  manager.CheckShaderLoaded(Counting(later));
  EXPECT_EQ(later, 1) << "an unknown bundle ends the run: later waiters hear at once";

  // The scripts start the load, which drops any earlier waiter, and then wait for it.
  Start(manager.StartLoadShaderAssets("allshader"));
  // This has to follow Start. The first step of the load runs inside Start and empties the slot,
  // so a waiter set before it would never be called, as `dropped` shows.
  manager.CheckShaderLoaded(Counting(waiting));
  // The assets load over several frames, so the run is still open here.
  EXPECT_FALSE(manager.allShaderFinish());
  Wait();
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(manager.shaderCount(), 2u);
  // The picture cannot be loaded as a shader. It costs a warning, but the run goes on and both
  // shaders count.
  EXPECT_THAT(warnings, Contains(HasSubstr("load Shader Failed. shader: Assets/Shader/noise.png")));

  // Asked again, the loaded bundle changes nothing and leaves the scripts' wait answered.
  Run(manager.StartLoadShaderAssets("allshader"));
  // A second request must not leave the manager in an unfinished state, or later waiters would
  // wait for a run that never comes.
  EXPECT_TRUE(manager.allShaderFinish());
}

TEST_F(ShaderManagerTest, ReleasingUnloadsTheBundlesAndKeepsTheWaiter) {
  engine::AssetBundle* bundle =
      engine::AssetBundle::LoadFromMemory(Bundle("allshader.ab", {{"b.shader", "Test/B", 2000}}));
  Run(manager.StartSetShaderAB(bundle, false));
  int waiting = 0;
  // The bundle is registered but not loaded, so this callback stays in the slot through the
  // Release below.
  manager.CheckShaderLoaded(Counting(waiting));
  manager.Release();
  EXPECT_EQ(engine::AssetBundle::Find("allshader.ab"), nullptr);
  EXPECT_TRUE(manager.bundles().empty());

  engine::AssetBundle* again =
      engine::AssetBundle::LoadFromMemory(Bundle("preloadshader.ab", {{"b.shader", "Test/B", 2000}}));
  // A different bundle finishes the run and still answers the old waiter: the slot belongs to the
  // manager and not to a bundle.
  Run(manager.StartSetShaderAB(again, true));
  EXPECT_EQ(waiting, 1) << "the waiter hears the next run that finishes";
  EXPECT_THAT(warnings, Not(Contains(HasSubstr("Duplicate"))));
}

}  // namespace
}  // namespace ormo::render
