// A small level packed from its sources as a game's content would be: a ground with a slope, a wall and a
// gap that only a link crosses, a walking clip with root motion and footsteps, and a controller.
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/bundle/bundle_format.h"
#include "engine/base/global.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/timeline/playable_director.h"
#include "tests/support/file_tree.h"
#include "tools/pack/asset_import.h"
#include "tools/pack/bundle_plan.h"
#include "tools/pack/pack_error.h"

namespace ormo::engine {
namespace {

// The numbers the tests rely on: the ground's top is at y 0 and the far floor starts at x 14,
// beyond a gap of 4. The wall fills x -0.5 to 0.5 up to z 4, so the way round it is at a larger z.
// The slope climbs 2 over the 8 from z 10 to 18. The walk moves 1.5 along z in its one second and
// has its footstep in the middle.
const test::FileTree kSources = {
    {"Level/level.navmesh", R"({
      "agent": {"radius": 0.5, "height": 2, "maxClimb": 0.4},
      "areas": {"Water": 5},
      "boxes": [
        {"min": [-10, -1, -10], "max": [10, 0, 10]},
        {"min": [-0.5, 0, -10], "max": [0.5, 3, 4]},
        {"min": [14, -1, -10], "max": [24, 0, 10]}
      ],
      "quads": [{"corners": [[-10, 0, 10], [-10, 2, 18], [-2, 2, 18], [-2, 0, 10]]}],
      "links": [{"start": [9, 0, 0], "end": [15, 0, 0]}]
    })"},
    {"Hero/walk.anim", R"({
      "length": 1, "loop": true,
      "events": [{"time": 0.5, "function": "footstep", "text": "left"}],
      "tracks": [{"path": "", "position": {"z": [[0, 0], [1, 1.5]]}}]
    })"},
    {"Story/intro.timeline", R"({
      "duration": 3,
      "tracks": [
        {"name": "Beats", "kind": "Playable",
         "clips": [{"start": 1, "duration": 1, "type": "BeatClip", "fields": {"label": "door"}}]},
        {"name": "Walker", "kind": "Animation", "clips": [{"start": 0, "duration": 3, "animation": "Hero/walk.anim"}]}
      ]
    })"},
    {"Hero/hero.controller", R"({
      "layers": [{"name": "Base", "default": "walk", "states": [{"name": "walk", "clip": "Hero/walk.anim"}]}]
    })"},
};

// Kept outside the component so that records can be read after the walker is destroyed; cleared
// before each use.
std::vector<std::string> steps;

class Footsteps : public Component {
 public:
  void footstep(std::string foot) { steps.push_back(foot); }
  static void Describe(auto& type) {
    type.Named("Footsteps");
    type.Base(of<Component>);
    // The name matches the "function" of the event in walk.anim, and the event's "text" arrives as
    // the argument.
    type.Method("footstep", &Footsteps::footstep);
  }
};

std::vector<std::string> beats;

class BeatClip : public PlayableAsset {
 public:
  std::string label;
  std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector&) override {
    struct Beat : PlayableBehaviour {
      std::string label;
      void OnBehaviourPlay(const Playable&, const FrameInfo&) override { beats.push_back(label); }
    };
    auto beat = std::make_unique<Beat>();
    // The behaviour gets its own copy of the label and needs no pointer back to the asset.
    beat->label = label;
    return beat;
  }
  static void Describe(auto& type) {
    type.Named("BeatClip");
    type.Base(of<PlayableAsset>);
    // This name is the key under "fields" in intro.timeline, as the name above is the clip's
    // "type".
    type.Saved("label", &BeatClip::label);
  }
};

int trigger_entries = 0, trigger_exits = 0;

// Sits on the object that carries the trigger collider; the hero passing through has no such
// component.
class Gate : public Component {
 public:
  void OnTriggerEnter(Component&) override { ++trigger_entries; }
  void OnTriggerExit(Component&) override { ++trigger_exits; }
  static void Describe(auto& type) {
    type.Named("Gate");
    type.Base(of<Component>);
  }
};

class PackedLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The timeline names this class in its JSON, so it is registered before the sources are
    // imported and the bundle is loaded.
    ClassInfo::Register(ClassOf<BeatClip>());
    // The records are shared by the whole program and would otherwise carry over from one test to
    // the next.
    beats.clear();
    steps.clear();
    trigger_entries = trigger_exits = 0;
    const auto root = test::FreshFolder("packed_level");
    test::WriteTree(root / "assets", kSources);
    // The naming decides what LoadAsset is asked for: Level/level.navmesh is found as
    // Assets/RawResources/Level/level.navmesh.
    pack::AssetImporter importer(root / "assets", "assets/", pack::AssetImporter::Naming::kAssetPath);
    const auto assets = importer.ImportAll();
    bundle = AssetBundle::LoadFromMemory(pack::SingleBundle("level.ab", assets, importer), kBundleFileOffset);
    // A fatal failure in SetUp keeps the test's body from running, so the bodies can use the
    // bundle without a check.
    ASSERT_NE(bundle, nullptr);

    auto* level = SceneObject::Create("level");
    level->AddComponent<NavMeshSurface>()->SetNavMeshData(
        bundle->LoadAsset<NavMeshData>("Assets/RawResources/Level/level.navmesh"));
    // One high and centred at y -0.5, the box has its top at 0, level with the navigation ground.
    // The wall, the slope and the far floor get no collider here.
    level->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
    level->transform().SetPosition(Vector3(0, -0.5f, 0));
  }
  void TearDown() override {
    // The scene goes first, because its components still use assets that belong to the bundle.
    World::Clear();
    AssetBundle::UnloadAllAssetBundles(true);
    ResetGlobals();
  }
  static void Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) World::RunFrame(seconds);
  }
  AssetBundle* bundle = nullptr;
};

TEST_F(PackedLevelTest, RayFindsTheGroundAndTheAgentStopsAtTheLink) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 100, 3), Vector3(0, -1, 0), &hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);

  NavMeshHit on_slope;
  // At z 16 the slope is (16 - 10) * 2 / 8 = 1.5 high. The query starts 3.5 above that, within its
  // range of 10.
  ASSERT_TRUE(Navigation::SamplePosition(Vector3(-6, 5, 16), &on_slope, 10, kAllAreas));
  EXPECT_NEAR(on_slope.position.y, 1.5f, 0.2f);
  EXPECT_EQ(Navigation::GetAreaFromName("Water"), 5);

  SceneObject* hero = SceneObject::Create("hero");
  hero->transform().SetPosition(Vector3(-5, 0, 0));
  auto* agent = hero->AddComponent<NavMeshAgent>();
  // Left to itself the agent would cross; switched off, it waits at the link's start, where the
  // loop can catch it.
  agent->SetAutoTraverseOffMeshLink(false);
  // The goal lies on the far floor, so the path has to go round the wall and then use the link.
  ASSERT_TRUE(agent->SetDestination(Vector3(20, 0, 0)));
  // 600 frames of 0.05 s give the agent 30 s before the test gives up.
  for (int i = 0; i < 600 && !agent->isOnOffMeshLink(); ++i) {
    Frames(1, 0.05);
    const Vector3 p = hero->transform().position();
    ASSERT_FALSE(std::abs(p.x) < 0.5f && p.z < 4) << "walked into the wall";
  }
  ASSERT_TRUE(agent->isOnOffMeshLink());
  EXPECT_NEAR(hero->transform().position().x, 9, 0.1f);
}

TEST_F(PackedLevelTest, TriggerFiresOnceOnEntryAndOnceOnExit) {
  auto* gate = SceneObject::Create("gate");
  gate->transform().SetPosition(Vector3(0, 1, 6));
  gate->AddComponent<BoxCollider>()->SetTrigger(true);
  gate->AddComponent<Gate>();
  SceneObject* hero = SceneObject::Create("hero");
  hero->AddComponent<CapsuleCollider>();
  // Small steps keep the hero inside the gate over a run of frames, which must still count as one
  // entry.
  for (float x = -5; x <= 5; x += 0.1f) {
    hero->transform().SetPosition(Vector3(x, 1, 6));
    Frames(1, 0.02);
  }
  EXPECT_EQ(trigger_entries, 1);
  EXPECT_EQ(trigger_exits, 1);
}

TEST_F(PackedLevelTest, RootMotionMovesTheWalkerAndFootstepsComeOnceAtAnyFrameRate) {
  // Raised above the longest step used below, so that a frame of 1.5 s is not cut short.
  Time::SetMaximumDeltaTime(5);
  Frames(1, 0.02);  // the clock's first frame has no length
  // 180, 21 and 2 frames, three seconds each time. The last step is longer than the clip, so a
  // single frame has to carry motion and events across the loop's end.
  for (const double step : {1.0 / 60, 1.0 / 7, 1.5}) {
    steps.clear();
    SceneObject* walker = SceneObject::Create("walker");
    walker->AddComponent<Footsteps>();
    auto* animator = walker->AddComponent<Animator>();
    animator->SetController(
        bundle->LoadAsset<AnimatorControllerAsset>("Assets/RawResources/Hero/hero.controller"));
    animator->applyRootMotion = true;
    ASSERT_EQ(animator->animationClips().size(), 1u);
    EXPECT_EQ(animator->animationClips()[0]->name, "walk") << "clips are found by their file's name";
    const int frames = static_cast<int>(std::round(3 / step));
    Frames(frames, step);
    const double played = frames * step;
    // Root motion adds up over the loops: three seconds bring the walker to 4.5 rather than back
    // to 0.
    EXPECT_NEAR(walker->transform().position().z, 1.5 * played, 1e-3 * played)
        << "frames of " << step << " s";
    // Footsteps fall at 0.5, 1.5 and 2.5 s, and floor(3 + 0.5) = 3.
    EXPECT_EQ(steps.size(), static_cast<size_t>(std::floor(played + 0.5))) << "frames of " << step << " s";
    // Gone at once, or this walker would add its footsteps to the next pass.
    DestroyImmediate(walker);
  }
}

TEST_F(PackedLevelTest, PackedTimelinePlaysItsClipsOnTheBoundObjects) {
  auto* timeline = bundle->LoadAsset<TimelineAsset>("Assets/RawResources/Story/intro.timeline");
  ASSERT_NE(timeline, nullptr);
  EXPECT_DOUBLE_EQ(timeline->duration(), 3);
  auto* director = SceneObject::Create("story")->AddComponent<PlayableDirector>();
  director->SetPlayableAsset(timeline);
  SceneObject* walker = SceneObject::Create("walker");
  walker->AddComponent<Animator>();
  // The track's name picks the output, and the binding is keyed by that output's source object.
  // The walker's Animator then takes the clip.
  for (const PlayableBinding& output : director->outputs())
    if (output.streamName == "Walker") director->SetBinding(output.sourceObject, walker);
  director->Play();
  Frames(30, 0.05);
  EXPECT_THAT(beats, ::testing::ElementsAre("door"));
  // The timeline places the root from the clip's own curve, without adding finished loops, so 2.25
  // would be wrong here. One frame is worth 0.075, which the tolerance covers.
  EXPECT_NEAR(walker->transform().position().z, 0.75f, 0.1f) << "the walk's root at 1.5 s: half a turn";
}

TEST(PackedLevelSources, MistakesNameTheFileAndField) {
  const auto root = test::FreshFolder("bad_level");
  test::WriteTree(
      root / "assets",
      {{"Hero/hero.controller", R"({"layers": [{"states": [{"name": "a", "clip": "missing.anim"}]}]})"}});
  pack::AssetImporter importer(root / "assets", "assets/", pack::AssetImporter::Naming::kAssetPath);
  // Caught by hand instead of with EXPECT_THROW, because the message has to name both the
  // controller and the clip it lacks.
  try {
    importer.ImportAll();
    FAIL() << "a missing clip was packed";
  } catch (const pack::PackError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("assets/Hero/hero.controller"));
    EXPECT_THAT(error.what(), ::testing::HasSubstr("missing.anim"));
  }
  test::WriteTree(root / "assets",
                  {{"Level/level.navmesh", R"({"boxes": [{"min": [0, 0, 0], "max": [0, 1, 1]}]})"}});
  // With the bad controller still there, the throw below would not show that the box is refused.
  // That box has the same x at both ends, so it has no width.
  std::filesystem::remove(root / "assets/Hero/hero.controller");
  EXPECT_THROW(importer.ImportAll(), pack::PackError);
}

}  // namespace
}  // namespace ormo::engine
