// Cutscenes as scripts drive them: a template with a timeline of clip reports and slow motion, played,
// paused, skipped, stopped and destroyed at any point, its cameras set from the main camera, and the small
// player of simple timelines.
#include "entity/cutscene/cutscene.h"

#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/timeline/playable_director.h"
#include "engine/virtual_camera/virtual_camera.h"
#include "entity/cutscene/cutscene_playable.h"
#include "entity/cutscene/playable_director_callback.h"
#include "tests/support/lua_test.h"

namespace ormo::entity {
namespace {

using ::testing::FloatNear;

constexpr float kStep = 0.02f;

template <class T>
std::unique_ptr<engine::PlayableAsset> Make() {
  return std::unique_ptr<engine::PlayableAsset>(static_cast<T*>(engine::ClassOf<T>().Create()));
}

engine::TimelineClip Clip(double start, double duration, std::unique_ptr<engine::PlayableAsset> playable) {
  engine::TimelineClip clip;
  clip.start = start;
  clip.duration = duration;
  clip.playable = std::move(playable);
  return clip;
}

// Two reporting clips (0-0.2 s and 0.2-0.4 s, types 1 and 2) and slow motion from 0.4 s over 2 s.
engine::TimelineAsset* StoryTimeline(double length) {
  auto* timeline = engine::Asset::Make<engine::TimelineAsset>("story");
  // The length is set apart from the clips: with 1 the slow clip, which would run to 2.4 s, is
  // still going when the timeline ends, with 0.3 it is never reached, and with 10 it can run out.
  timeline->fixed_duration = length;
  engine::TimelineTrack& reports = timeline->tracks.emplace_back();
  reports.name = "Reports";
  for (int i = 0; i < 2; ++i) {
    auto playable = Make<CutscenePlayable>();
    static_cast<CutscenePlayable&>(*playable).opeType = i + 1;
    static_cast<CutscenePlayable&>(*playable).extraData = i == 0 ? "intro" : "talk";
    reports.clips.push_back(Clip(0.2 * i, 0.2, std::move(playable)));
  }
  // Growing the track list can move its elements, so the reports reference must not be used from
  // here on; that track is filled first.
  engine::TimelineTrack& slow = timeline->tracks.emplace_back();
  slow.name = "Slow";
  slow.clips.push_back(Clip(0.4, 2, Make<BulletTimePlayable>()));
  return timeline;
}

class CutsceneTest : public test::LuaTest {
 protected:
  void SetUp() override {
    engine::Time::SetFixedStep(kStep);
    // The first frame of a run has no length, so it is spent here and the frames a test counts are
    // full steps.
    Frames(1);
    main = engine::SceneObject::Create("MainCamera")->AddComponent<engine::Camera>();
    main->allowHDR = true;
    main->fieldOfView = 42;
  }
  void TearDown() override {
    // The time scale is global: a test that fails in the middle of slow motion would otherwise
    // slow the tests after it.
    engine::Time::SetTimeScale(1);
    LuaTest::TearDown();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(kStep);
  }
  // Fails gives the chunk's error text, empty when it ran through. ASSERT_EQ returns only from
  // this helper, so after a failed chunk the test itself goes on.
  void Lua(std::string_view chunk) { ASSERT_EQ(Fails(chunk), ""); }

  // The template's nodes, its player and the loader's steps.
  static engine::SceneObject* MakeCutscene(const char* name, engine::TimelineAsset* timeline) {
    engine::SceneObject* root = engine::SceneObject::Create(name);
    const auto child = [](engine::SceneObject* parent, const char* child_name) {
      engine::SceneObject* made = engine::SceneObject::Create(child_name);
      made->transform().SetParent(&parent->transform());
      return made;
    };
    engine::SceneObject* scene = child(root, "SceneObjects");
    child(child(scene, "templateObjects"), "actor")->AddComponent<engine::Animator>();
    child(child(scene, "virtualObjects"), "Hero[Timeline]")->AddComponent<engine::Animator>();
    engine::SceneObject* cameras = child(scene, "cameraObjects");
    child(cameras, "shot")->AddComponent<engine::Camera>();
    child(cameras, "shot_ignore")->AddComponent<engine::Camera>()->cullingMask = 7;
    child(root, "VirtualMainCamera")->AddComponent<engine::VirtualCamera>();
    if (timeline) {
      auto* player = root->AddComponent<engine::PlayableDirector>();
      player->SetPlayableAsset(timeline);
    }
    // Added after the child nodes and the player, so that ReflectInit, called by hand here, has
    // the whole tree in place.
    auto* cutscene = root->AddComponent<Cutscene>();
    cutscene->ReflectInit();
    return root;
  }

  engine::Camera* main = nullptr;
};

// Needs the global name set by the text put in front of it; the line break that opens the raw
// string keeps the two statements apart. Each use starts told at 0 again and points cut at the
// named cutscene.
constexpr std::string_view kListen = R"(
  told = 0
  cut = Engine.SceneObject.Find(name):GetComponent(Cutscene)
  cut:AddListener(function() told = told + 1 end)
)";

TEST_F(CutsceneTest, PlaysWithClipReportsAndSlowMotionAndCompletesOnce) {
  engine::SceneObject* root = MakeCutscene("story", StoryTimeline(1));
  auto* player = root->GetComponent<engine::PlayableDirector>();
  EXPECT_FALSE(player->enabled()) << "prepared, not started";
  Lua(std::string("name = 'story'") + std::string(kListen));
  // The two callbacks differ: the one given to AddPlayAction keeps hearing clips, while
  // onEndAction serves one clip end and is then cleared, so a script that wants the next end has
  // to set it again.
  Lua(R"(
    heard = {}
    CutscenePlayable.AddPlayAction(function(kind, data) heard[#heard + 1] = "play " .. kind .. " " .. data end)
    CutscenePlayable.onEndAction = function(kind, data) heard[#heard + 1] = "end " .. kind .. " " .. data end
    cut:Play()
    assert(cut:GetPlayableDirector() ~= nil and #cut:GetOutputs() == 2)
    assert(cut:GetOutputs()[1].streamName == "Reports")
  )");
  auto* actor =
      root->transform().Find("SceneObjects/templateObjects/actor")->GetComponent<engine::Animator>();
  EXPECT_TRUE(actor->applyRootMotion);
  EXPECT_EQ(root->transform().Find("SceneObjects/cameraObjects/shot")->GetComponent<engine::Camera>()->depth,
            -1);
  Frames(1);
  EXPECT_TRUE(root->transform()
                  .Find("SceneObjects/virtualObjects/Hero[Timeline]")
                  ->GetComponent<engine::Animator>()
                  ->applyRootMotion);
  Frames(25);  // past both clips: the second clip's end was not asked for again
  Lua(R"(
    local seen = table.concat(heard, ",")
    assert(seen == "play 1 intro,end 1 intro,play 2 talk", seen)
    assert(CutscenePlayable.onEndAction == nil)
  )");
  // Slow motion from 0.25 toward 1 over 2 s of the clip.
  EXPECT_GT(engine::Time::timeScale(), 0.25f);
  // The scale is 0.25 + 0.75 * t / 2 for t seconds into the clip. At most about 0.12 s of it have
  // gone by, which gives under 0.3, well inside the bound.
  EXPECT_LT(engine::Time::timeScale(), 0.5f);
  Lua("cut:Pause()");
  Frames(20);
  const double held = player->time();
  Frames(5);
  EXPECT_EQ(player->time(), held) << "paused, the player's own time stands";
  Lua("cut:Resume()");
  // Its memory goes at the end of the frame that destroys it: watch it through a handle.
  const engine::Handle<engine::SceneObject> shown(root);
  // The limit, 8 s of frames, turns a cutscene that never ends into a failed check instead of a
  // hang.
  for (int i = 0; i < 400 && shown; ++i) Frames(1);
  EXPECT_FALSE(shown);
  EXPECT_EQ(engine::Time::timeScale(), 1) << "the slowed clock comes back with the end";
  Lua("assert(told == 1, told)");
}

TEST_F(CutsceneTest, SlowMotionFollowsTheClipsLocalTime) {
  engine::SceneObject* root = MakeCutscene("slow", StoryTimeline(10));
  root->GetComponent<Cutscene>()->Play();
  auto* player = root->GetComponent<engine::PlayableDirector>();
  while (player->time() < 1.4) Frames(1);  // one second into the slow clip
  // At player time 1.4 the clip is at 1.0 of its 2 s: 0.25 + 0.75 * 0.5 = 0.625. The loop can stop
  // up to one step late, which adds 0.02 / 2 * 0.75 = 0.0075, hence the tolerance.
  EXPECT_THAT(engine::Time::timeScale(), FloatNear(0.625f, 0.01f));
  // No frame runs between this and the check, so the destruction itself has to put the clock back.
  engine::DestroyImmediate(root);
  EXPECT_EQ(engine::Time::timeScale(), 1) << "destroyed mid-clip, the clock comes back";
}

TEST_F(CutsceneTest, SkipStopAndDestroyReportAsTheyShould) {
  MakeCutscene("skipped", StoryTimeline(1));
  Lua(std::string("name = 'skipped'") + std::string(kListen));
  Lua(R"(
    cut:Play()
    cut:Skip()
    cut:Skip()
    assert(told == 1, "completion is told once")
  )");
  // 60 frames are 1.2 s, past the timeline's own end at 1 s, so a second report from that end
  // would show.
  Frames(60);
  Lua("assert(told == 1, told)");

  MakeCutscene("stopped", StoryTimeline(1));
  Lua(std::string("name = 'stopped'") + std::string(kListen));
  Lua("cut:Play(); cut:Stop(); Engine.Object.Destroy(cut.sceneObject)");
  Frames(2);
  Lua("assert(told == 0, 'a stopped cutscene tells nothing when destroyed')");

  MakeCutscene("dropped", StoryTimeline(1));
  Lua(std::string("name = 'dropped'") + std::string(kListen));
  Lua("cut:Play()");
  Frames(3);
  engine::DestroyImmediate(engine::SceneObject::Find("dropped"));
  Frames(2);
  Lua("assert(told == 1, 'destroyed while playing: told once')");

  // The listener skips again from inside the report and then fails. That must neither call the
  // listener again without end nor pass the error on to the chunk, and the cutscene must still go.
  const engine::Handle<engine::SceneObject> failing(MakeCutscene("failing", StoryTimeline(1)));
  Lua(R"(
    local cut = Engine.SceneObject.Find("failing"):GetComponent(Cutscene)
    cut:AddListener(function() cut:Skip(); error("the listener fails") end)
    cut:Play()
    cut:Skip()
  )");
  Frames(1);
  EXPECT_FALSE(failing) << "a failing listener does not keep it on screen";

  const engine::Handle<engine::SceneObject> bare(MakeCutscene("bare", nullptr));
  Lua(std::string("name = 'bare'") + std::string(kListen));
  // Pause, Resume and Stop come first to show that without a player they raise no error and do not
  // count as completion; Play then reports within the call, before any frame.
  Lua(R"(
    cut:Pause(); cut:Resume(); cut:Stop()
    cut:Play()
    assert(told == 1, "no player: complete at once")
  )");
  Frames(1);
  EXPECT_FALSE(bare);
}

TEST_F(CutsceneTest, CamerasTakeTheMainCamerasSettingsOnce) {
  engine::SceneObject* root = MakeCutscene("shots", StoryTimeline(1));
  auto* cutscene = root->GetComponent<Cutscene>();
  auto* shot = root->transform().Find("SceneObjects/cameraObjects/shot")->GetComponent<engine::Camera>();
  auto* ignored =
      root->transform().Find("SceneObjects/cameraObjects/shot_ignore")->GetComponent<engine::Camera>();
  shot->depth = 5;
  main->transform().SetPosition(Vector3(1, 2, 3));
  cutscene->SetToMainCamremaParams(main, false, 99);
  EXPECT_TRUE(shot->allowHDR);
  EXPECT_EQ(shot->depth, 0);
  EXPECT_EQ(shot->cullingMask, 99);
  EXPECT_EQ(ignored->cullingMask, 7);
  // Depth is moved off 0 again: the second call leaves it at 5 and the mask at 99, though 11 is
  // passed, while the virtual camera still takes the new position.
  shot->depth = 5;
  main->transform().SetPosition(Vector3(4, 5, 6));
  cutscene->SetToMainCamremaParams(main, false, 11);
  EXPECT_EQ(shot->depth, 5) << "only the first time";
  EXPECT_EQ(shot->cullingMask, 99);
  engine::VirtualCamera* virtual_camera = cutscene->virtualMainCamera();
  ASSERT_NE(virtual_camera, nullptr);
  EXPECT_EQ(virtual_camera->Priority, 20);
  EXPECT_EQ(virtual_camera->transform().position(), Vector3(4, 5, 6))
      << "the virtual camera moves every time";
  EXPECT_EQ(virtual_camera->lens.FieldOfView, 42);
  EXPECT_EQ(cutscene->GetCutsceneMainCamera(), shot);

  engine::SceneObject* chapter = MakeCutscene("chapter", nullptr);
  auto* chapter_shot =
      chapter->transform().Find("SceneObjects/cameraObjects/shot")->GetComponent<engine::Camera>();
  chapter_shot->SetEnabled(false);
  chapter->transform().Find("SceneObjects/cameraObjects/shot_ignore")->sceneObject().SetActive(false);
  chapter->GetComponent<Cutscene>()->SetToMainCamremaParams(main, true, 99);
  // With the second argument true the mask passed in, 99, is set aside and the shot renders every
  // layer, -1 being all bits set.
  EXPECT_EQ(chapter_shot->cullingMask, -1);
  EXPECT_EQ(chapter->GetComponent<Cutscene>()->GetCutsceneMainCamera(), nullptr)
      << "no enabled shot and no VirtualViewCamera child";
  Lua(R"(
    local cut = Engine.SceneObject.Find("chapter"):GetComponent(Cutscene)
    assert(not pcall(function() cut:SetToMainCamremaParams(nil, false, 1) end))
  )");
}

TEST_F(CutsceneTest, TheSimplePlayerReportsItsEndOnceAndSkipsAtOnce) {
  auto* timeline = StoryTimeline(0.3);
  engine::SceneObject* root = engine::SceneObject::Create("simple");
  // Built while inactive, so that the player has its end mode and timeline, and the callback its
  // player, before either component becomes active.
  root->SetActive(false);
  auto* player = root->AddComponent<engine::PlayableDirector>();
  player->endMode = engine::DirectorEndMode::None;
  player->SetPlayableAsset(timeline);
  root->AddComponent<PlayableDirectorCallback>();
  root->SetActive(true);
  Lua(R"(
    stopped = 0
    simple = Engine.SceneObject.Find("simple"):GetComponent(PlayableDirectorCallback)
    simple:BindTrackSceneObject("Reports", simple.sceneObject)
    simple:BindTrackSceneObject("Nowhere", simple.sceneObject)
    simple:Play(function() stopped = stopped + 1 end)
  )");
  Frames(30);
  Lua("assert(stopped == 1, stopped); assert(not simple.sceneObject.activeFlag)");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // The end switched the object off, so it is switched on before another Play. Skip reports inside
  // the call; no frame runs before the check.
  Lua(R"(
    simple.sceneObject:SetActive(true)
    simple:Play(function() stopped = stopped + 1 end)
    simple:Skip()
    assert(stopped == 2 and not simple.sceneObject.activeFlag)
  )");
}

TEST_F(CutsceneTest, ClipCallbacksOfAReplacedMachineAreDropped) {
  Lua("CutscenePlayable.onPlayAction = function() error('never after a restart') end");
  // The callback belongs to the class, not to one cutscene, so it could outlive the machine that
  // holds its function; replacing the machine has to leave it empty.
  machine = std::make_unique<script::Machine>();
  EXPECT_FALSE(CutscenePlayable::onPlayAction().target());
  engine::SceneObject* root = MakeCutscene("again", StoryTimeline(0.5));
  root->GetComponent<Cutscene>()->Play();
  Frames(5);
}

}  // namespace
}  // namespace ormo::entity
