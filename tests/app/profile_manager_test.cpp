// The profiling manager over the packed test game: the frame-rate sample, the automatic asset sweep, the
// tuning calls, the low-memory handler and the diagnostic dumps, driven from Lua as the scripts drive it.
#include "app/profile/profile_manager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "resources/cache/loader_helper.h"
#include "resources/cache/resource_manager.h"
#include "script/binding/machine.h"
#include "script/host/lua_manager.h"
#include "tests/resources/resource_test_game.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::ThreadPriority;
using engine::Time;
using testing::ElementsAre;
using testing::MatchesRegex;

// Each test gets its own packed game, a loaded manifest and a Lua machine. Step moves time and the
// manager together, Fails runs script text, and Dumps finds what the log calls wrote.
class ProfileManagerTest : public resources::ResourceTest {
 protected:
  void SetUp() override {
    // The base goes first, because it provides the game folders that the next line hands to
    // Application.
    ResourceTest::SetUp();
    Application::SetPaths(game.package.string(), game.data.string());
    // A failure here ends SetUp before the machine is made. Google Test then skips the test body
    // but still runs TearDown, where resetting an empty pointer does nothing.
    ASSERT_TRUE(resources::ResourceManager::Instance().StartLoadManifest(false));
    machine = std::make_unique<script::Machine>();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the machine goes while the base fixture's game is still up.
    machine.reset();
    // A test may not have used the LuaManager, so its existence is checked before Instance is
    // called.
    if (script::LuaManager::HasInstance()) script::LuaManager::Instance().Destroy();
    ResourceTest::TearDown();
  }
  // Returns the ScriptError's message, or an empty string when the text ran to its end, so
  // comparing with "" prints the Lua error on a mismatch. Other exception types pass through.
  // Globals stay in the machine between calls, and one test reads them back in a second call.
  std::string Fails(std::string_view text) {
    try {
      machine->Run(text);
      return "";
    } catch (const script::ScriptError& error) {
      return error.what();
    }
  }
  // One frame of `seconds` of real and game time, and the manager's pass.
  static void Step(double seconds) {
    // Time moves before the manager's pass, so NewUpdate measures a window that includes this
    // frame.
    Frame(seconds);
    ProfileManager::Instance().NewUpdate();
  }
  // The dump files of that prefix in "<data>/logs".
  std::vector<fs::path> Dumps(const std::string& prefix) const {
    std::vector<fs::path> found;
    // A directory_iterator on a missing folder throws, and the folder may not exist before the
    // first dump. No folder counts as no files.
    if (!fs::exists(game.data / "logs")) return found;
    for (const auto& entry : fs::directory_iterator(game.data / "logs"))
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
  }

  // The fixture's own machine, which issues the calls. It is not the one LuaManager::GetEnv
  // returns, whose heap the collection test measures.
  std::unique_ptr<script::Machine> machine;
};

TEST_F(ProfileManagerTest, TheFrameRateIsTheFramesOfAWindowLongerThanATenthOfASecond) {
  ProfileManager& profile = ProfileManager::Instance();
  // Frames of 1/128 s are exact in floats: twelve make 0.09375 s, the thirteenth ends the window.
  for (int frame = 0; frame < 12; ++frame) Step(1.0 / 128);
  EXPECT_EQ(profile.fps, 0);
  Step(1.0 / 128);
  // Thirteen frames over 13/128 s, about 0.1016 s, give 128. Closing the window also sets the
  // count back to 0 and moves its start to the current time.
  EXPECT_EQ(profile.fps, 128);
  EXPECT_EQ(profile.frameCount, 0);
  EXPECT_EQ(profile.lastFpsTime, 13.0f / 128);
}

TEST_F(ProfileManagerTest, AWindowOfExactlyATenthOfASecondTakesNoSample) {
  ProfileManager& profile = ProfileManager::Instance();
  // The limit is exclusive: one frame of 0.1 s leaves the window open with its frame counted. The
  // second makes two frames in 0.2 s, hence 10.
  Step(0.1);
  EXPECT_EQ(profile.fps, 0);
  EXPECT_EQ(profile.frameCount, 1);
  Step(0.1);
  EXPECT_EQ(profile.fps, 10);
  EXPECT_EQ(Fails("assert(ProfileManager.Instance:GetFps() == 10)"), "");
}

TEST_F(ProfileManagerTest, TheFrameRateLabelShowsTheSampleNearTheTopOfTheScreen) {
  // Fixes the size that the expected corner is worked out from.
  engine::Screen::SetSize(800, 600);
  ASSERT_EQ(Fails("Engine.SceneObject('Fps'):AddComponent(FpsInfo)"), "");
  for (int frame = 0; frame < 13; ++frame) Step(1.0 / 128);
  // The thirteenth step takes its sample after its frame has run, so the label needs one more
  // frame to show it. This frame starts a new window and takes no sample of its own.
  Step(1.0 / 128);
  engine::Transform* label = engine::SceneObject::Find("GUI")->transform().Find("Label");
  ASSERT_NE(label, nullptr);
  auto* text = label->sceneObject().GetComponent<engine::Text>();
  EXPECT_EQ(text->text(), "Fps : 128");
  EXPECT_EQ(text->fontSize(), 15);
  EXPECT_EQ(text->fontStyle(), engine::kStyleBold);
  // The expected height is 600 - 10 = 590, as y grows upward from the bottom of the screen.
  EXPECT_EQ(static_cast<engine::RectTransform&>(*label).GetWorldCorners()[1], Vector3(300, 590, 0))
      << "x = 800 / 2 - 100, 10 from the top";
}

TEST_F(ProfileManagerTest, TheAutomaticSweepRunsEveryStepOnAssetsIdleLongerThanTheCacheTime) {
  // The bundle is held elsewhere while the asset is released, so that the entry waits for a sweep.
  resources::ResourceManager& facade = resources::ResourceManager::Instance();
  ASSERT_NE(bundles().LoadAssetBundle("UI/Common/bg.png"), nullptr);
  ASSERT_NE(facade.LoadAsset("UI/Common/icon.png"), nullptr);
  facade.ReleaseAsset("UI/Common/icon.png");
  // The hold ends only after the asset's release. From here nothing uses the entry, yet it stays
  // cached until a sweep takes it.
  bundles().ReleaseAB("UI/Common/bg.png", false);
  ProfileManager& profile = ProfileManager::Instance();

  for (int second = 0; second < 20; ++second) Step(1);
  EXPECT_TRUE(facade.IsLoadedAsset("UI/Common/icon.png"))
      << "nothing is swept before the scripts set the numbers";
  EXPECT_EQ(profile.m_LastAssetUnloadTime, 0);

  // The second number is the step between sweeps in seconds, the fourth the idle time after which
  // an asset may go.
  ASSERT_EQ(Fails("ProfileManager.Instance:SetConfig(0, 5, 0, 60)"), "");
  Step(1);
  EXPECT_EQ(profile.m_LastAssetUnloadTime, 21) << "more than five seconds since the last sweep";
  EXPECT_TRUE(facade.IsLoadedAsset("UI/Common/icon.png")) << "idle 21 s, not 60";
  // Time reaches 25, four seconds after the sweep at 21, so none is due. The next step makes the
  // gap exactly five, which is enough, and the sweep time becomes 26.
  for (int second = 0; second < 4; ++second) Step(1);
  EXPECT_EQ(profile.m_LastAssetUnloadTime, 21);
  Step(1);
  EXPECT_EQ(profile.m_LastAssetUnloadTime, 26);

  ASSERT_EQ(Fails("ProfileManager.Instance:SetConfig(0, 0, 0, 60)"), "");
  // Time is now 126 and the asset has been idle for far more than 60 s, so only the step of 0 can
  // be keeping it.
  Step(100);
  EXPECT_TRUE(facade.IsLoadedAsset("UI/Common/icon.png")) << "a step of 0 stops the sweep";
  ASSERT_EQ(Fails("ProfileManager.Instance:SetConfig(0, 5, 0, 60)"), "");
  // With the step back at 5, the next pass sweeps at once: at 127 both the step and the cache time
  // have long passed.
  Step(1);
  EXPECT_FALSE(facade.IsLoadedAsset("UI/Common/icon.png"));
  EXPECT_EQ(profile.m_AssetUnCacheTime, 60);
}

TEST_F(ProfileManagerTest, TuningSetsTheEnginesLoadingAndFrameRate) {
  const int configured = core::ConfigManager::FrameRate();
  // Leaving quick loading does not bring back the values from before it: the priority goes to
  // Normal, though 3 was set earlier, and the frame rate to the configured one, though 50 was set
  // meanwhile. The two rates are left in globals for the check below.
  EXPECT_EQ(Fails(R"(
    local profile = ProfileManager.Instance
    profile:SetLoadingPriority(3)
    assert(Engine.Application.backgroundLoadingPriority == 3)
    profile:SetLoadingPriority(5)
    profile:SetLoadingPriority(-1)
    assert(Engine.Application.backgroundLoadingPriority == 3, "out of range: ignored")

    profile:SetLoadAssetQuick(true)
    assert(Engine.Application.targetFrameRate == 15)
    assert(Engine.Application.backgroundLoadingPriority == Engine.Application.ThreadPriority.High)
    assert(Engine.Application.asyncUploadTimeSlice == 8)
    profile:SetFrameRate(50)
    assert(Engine.Application.targetFrameRate == 50)
    profile:SetLoadAssetQuick(false)
    assert(Engine.Application.backgroundLoadingPriority == Engine.Application.ThreadPriority.Normal)
    assert(Engine.Application.asyncUploadTimeSlice == 2)
    configuredAfterQuick = Engine.Application.targetFrameRate
    profile:SetFrameRate(20)
    profile:ResetFrameRate()
    configuredAfterReset = Engine.Application.targetFrameRate
    profile:SetAsyncUploadTimeSlice(5)
    assert(Engine.Application.asyncUploadTimeSlice == 5)
  )"),
            "");
  EXPECT_EQ(
      Fails(fmt::format("assert(configuredAfterQuick == {0} and configuredAfterReset == {0})", configured)),
      "")
      << "the configured rate, not the last one set";
}

TEST_F(ProfileManagerTest, TheLowMemoryHandlerRunsUntilARestartClearsIt) {
  // The first call has no handler yet and must pass quietly. Only the second is counted, since
  // Restart drops the handler before the third.
  EXPECT_EQ(Fails(R"(
    warnings = 0
    ProfileManager.Instance:OnLowMemory()
    ProfileManager.Instance.onLowMemory = function() warnings = warnings + 1 end
    ProfileManager.Instance:OnLowMemory()
    ProfileManager.Instance:Restart()
    ProfileManager.Instance:OnLowMemory()
    assert(warnings == 1, warnings)
  )"),
            "");
}

TEST_F(ProfileManagerTest, CountsAndMemoryFiguresComeFromTheirOwners) {
  resources::ResourceManager& facade = resources::ResourceManager::Instance();
  // Loading an asset puts at least one bundle in the cache, so the count compared below is not
  // trivially zero.
  ASSERT_NE(facade.LoadAsset("Data/a.txt"), nullptr);
  ProfileManager& profile = ProfileManager::Instance();
  EXPECT_EQ(profile.GetABCacheCount(), facade.GetABCacheCount());
  EXPECT_GE(profile.GetABCacheCount(), 1);
  EXPECT_EQ(profile.GetRawAssetCacheCount(), facade.GetRawAssetCacheCount());
  EXPECT_EQ(profile.GetMissingBundleCount(), 0);

  const float reserved = profile.GetTotalReservedMemory();
  EXPECT_LE(profile.GetTotalUnusedReservedMemory(), reserved);
  EXPECT_LE(profile.GetManagedUsedSizeg(), profile.GetManagedHeapSize() + 1) << "read a moment apart";
  EXPECT_GT(reserved, 0);
  {
    // Filling the block with ones touches its pages, so the memory is really in use and not just
    // set aside. It is 64 decimal megabytes, and the check allows one to be lost.
    std::vector<char> block(64'000'000, 1);
    // Decimal megabytes; threads that ended earlier may give back a few pages meanwhile.
    EXPECT_GE(profile.GetTotalReservedMemory(), reserved + 63);
    // Reading the block after the measurement keeps it in use until then.
    EXPECT_EQ(block[100], 1);
  }

  EXPECT_EQ(profile.GetProcessMemory(), 0) << "the Android bridge reports none";
}

TEST_F(ProfileManagerTest, AFullCollectionShrinksTheScriptsHeap) {
  script::Machine* scripts = script::LuaManager::Instance().GetEnv();
  ASSERT_NE(scripts, nullptr);
  // With the collector stopped, the garbage made next stays until ForceGC. An automatic pass could
  // otherwise shrink the heap before the first figure is read.
  scripts->StopCollector();
  scripts->Run("garbage = {} for i = 1, 200000 do garbage[i] = {i} end garbage = nil");
  ProfileManager& profile = ProfileManager::Instance();
  const float before = profile.GetLuaMemory();
  // Over 200,000 dropped tables, 5 MB is only 25 bytes each. The check proves that the garbage is
  // still there to be collected.
  EXPECT_GT(before, 5) << "megabytes";
  EXPECT_EQ(Fails("ProfileManager.Instance:ForceGC(0)"), "");
  EXPECT_LT(profile.GetLuaMemory(), before / 4);
}

TEST_F(ProfileManagerTest, ForceUnloadDropsEveryAssetThatNothingHolds) {
  // A plain pointer does not hold its asset, while the AssetRef below does. That is the one
  // difference between the two textures.
  engine::Texture* loose = engine::Asset::Make<engine::Texture>("loose");
  engine::AssetRef<engine::Texture> held = engine::Asset::Make<engine::Texture>("held");
  EXPECT_EQ(Fails("ProfileManager.Instance:ForceUnload(3)"), "");
  EXPECT_FALSE(engine::Handle<engine::Texture>(loose));
  EXPECT_TRUE(held);
}

TEST_F(ProfileManagerTest, DumpsWriteOneNewFileEachUnderTheLogFolder) {
  resources::ResourceManager& facade = resources::ResourceManager::Instance();
  ASSERT_EQ(Fails("ProfileManager.Instance:LogAssetsInfo()"), "");
  std::vector<fs::path> empty = Dumps("assets_");
  ASSERT_EQ(empty.size(), 1u);
  // The name is the prefix, the date and six digits, of which the first two run from 01 to 12, as
  // on a twelve-hour clock.
  EXPECT_THAT(empty[0].filename().string(),
              MatchesRegex(R"(assets_[0-9]{4}-[0-9]{2}-[0-9]{2}-(0[1-9]|1[0-2])[0-9]{4}\.log)"));
  const std::string header = "===================================================== \n\n";
  EXPECT_EQ(test::ReadFile(empty[0].string()), header + "Total: 0MB\n");
  EXPECT_EQ(Logged(empty[0].string()), 1) << "the path is logged first";

  ASSERT_NE(facade.LoadAsset("UI/Common/plain.png"), nullptr);
  // The first dump is removed so that at(0) below can only be the new one; directory order is
  // unspecified.
  fs::remove(empty[0]);
  ASSERT_EQ(Fails("ProfileManager.Instance:LogAssetsInfo()"), "");
  // 2 x 2 x 4 = 16 bytes, which is 1.6e-05 decimal megabytes. The header has no special
  // characters, so it can stand in the pattern as it is, and the loose groups let other loaded
  // assets be listed around this one.
  EXPECT_THAT(test::ReadFile(Dumps("assets_").at(0).string()),
              MatchesRegex(header + "(.*\n)*UI/Common/plain.png 1.6e-05MB\n(.*\n)*Total: .*MB\n"))
      << "2 x 2 pixels of 4 bytes";

  ASSERT_EQ(Fails("ProfileManager.Instance:LogAssetBunldeInfo()"), "");
  const std::vector<std::string>& names = *resources::LoaderHelper::ABNames();
  std::string listed = header;
  // The dump numbers the bundle names from 0, in the order ABNames holds them.
  for (size_t index = 0; index < names.size(); ++index) listed += fmt::format("{} {}\n", index, names[index]);
  EXPECT_EQ(test::ReadFile(Dumps("assetbundle_").at(0).string()), listed);

  ASSERT_EQ(Fails("ProfileManager.Instance:LogReflectionUsed()"), "");
  // The bundle is still open because plain.png was loaded above and not released, so the dump must
  // contain its record's text.
  std::shared_ptr<resources::ABInfo> open = Record("ui/common.ab");
  ASSERT_TRUE(open && open->AbLoaded());
  const std::string reflection = test::ReadFile(Dumps("reflection_").at(0).string());
  EXPECT_THAT(reflection, testing::StartsWith(header));
  EXPECT_THAT(reflection, testing::HasSubstr(open->ToString() + " \n\n"));
}

}  // namespace
}  // namespace ormo::app
