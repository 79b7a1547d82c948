/*
 * Runs a PlayableDirector and virtual cameras through simulated frames of 0.1 seconds and checks
 * what they do to the scene. The fixture builds a timeline of 5 seconds with one clip from second
 * 1 to second 3. That clip creates a Recorder, which writes to the journal and to static counters,
 * and the tests read these after running frames. SetUp empties the journal and TearDown clears the
 * world, because both are shared by the whole process.
 */
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/timeline/playable_director.h"
#include "engine/virtual_camera/virtual_camera.h"

namespace ormo::engine {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> journal;

// The director creates and owns the instances, so a test has no pointer to them. What they see
// therefore goes into the journal and static members.
class Recorder : public PlayableBehaviour {
 public:
  void OnBehaviourPlay(const Playable&, const FrameInfo&) override { journal.push_back("play"); }
  void OnBehaviourPause(const Playable& p, const FrameInfo&) override {
    // The time is counted from the start of the clip, not of the timeline: a clip that starts at 1
    // and lasts 2 pauses at 2.0.
    journal.push_back(fmt::format("pause at {:.1f}", p.time));
  }
  void ProcessFrame(const Playable& p, const FrameInfo&, Object*) override {
    last_time = p.time;
    ++frames;
  }
  static inline double last_time = 0;
  static inline int frames = 0;
};

class RecordedClip : public PlayableAsset {
 public:
  std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector&) override {
    return std::make_unique<Recorder>();
  }
  // Gives the class its name and base for the type system, through which SetUp creates it.
  static void Describe(auto& type) {
    type.Named("RecordedClip");
    type.Base(of<PlayableAsset>);
  }
};

class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    Recorder::frames = 0;
    timeline = Asset::Make<TimelineAsset>("Story");
    timeline->fixed_duration = 5;
    TimelineTrack track{"Beats", TrackKind::Playable};
    // The numbers are start and duration.
    TimelineClip clip{"beat", 1, 2};
    clip.playable.reset(static_cast<RecordedClip*>(ClassOf<RecordedClip>().Create()));
    track.clips.push_back(std::move(clip));
    timeline->tracks.push_back(std::move(track));
    director = SceneObject::Create("cutscene")->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(timeline);
  }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  static void Frames(int count) {
    // Steps by a fixed amount instead of the real clock, so 20 frames are 2 seconds of timeline
    // however long they take to run.
    for (int i = 0; i < count; ++i) World::RunFrame(0.1);
  }
  TimelineAsset* timeline = nullptr;
  PlayableDirector* director = nullptr;
};

TEST_F(TimelineTest, ClipsPlayInTheirSpanAndTheEndHolds) {
  director->Play();
  // Seven seconds, well past the end at 5. The clip's 2 seconds give about 20 processed frames;
  // asking for more than 15 leaves slack at its borders.
  Frames(70);
  EXPECT_THAT(journal, ElementsAre("play", "pause at 2.0"));
  EXPECT_GT(Recorder::frames, 15);
  EXPECT_TRUE(director->isPlaying()) << "holding the last frame";
  EXPECT_DOUBLE_EQ(director->time(), 5);
}

TEST_F(TimelineTest, WithoutHoldingItStopsItself) {
  // Without holding, reaching the end pauses the director, where the default end mode keeps it
  // playing at time 5.
  director->endMode = DirectorEndMode::None;
  director->Play();
  Frames(70);
  EXPECT_FALSE(director->isPlaying());
  EXPECT_EQ(director->state(), PlayState::Paused);
}

TEST_F(TimelineTest, StoppingOrDestroyingPausesPlayingClipsOnce) {
  director->Play();
  // Two seconds in, the clip is playing, so stopping has something to pause. The second Stop finds
  // nothing playing and must add no entry.
  Frames(20);
  director->Stop();
  director->Stop();
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1].substr(0, 5), "pause");
  journal.clear();
  director->Play();
  Frames(20);
  // Destroys the director together with its object, so the pointer must not be used from here on.
  DestroyImmediate(&director->sceneObject());
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal.back().substr(0, 5), "pause");
}

TEST_F(TimelineTest, BoundObjectsAreShownAndAnimated) {
  TimelineTrack show{"Show", TrackKind::Activation};
  show.clips.push_back({"on", 0.5, 1});
  TimelineTrack move{"Move", TrackKind::Animation};
  auto* clip = Asset::Make<AnimationClipAsset>("slide");
  clip->clip->length = 2;
  BoneTrack root;
  // From 0 at time 0 to 4 at time 2, so x moves 2 units per second.
  root.position[0] = AnimationCurve::Linear(0, 0, 2, 4);
  clip->clip->tracks.push_back(root);
  TimelineClip slide{"slide", 0, 2};
  slide.animation = clip;
  move.clips.push_back(std::move(slide));
  timeline->tracks.push_back(std::move(show));
  timeline->tracks.push_back(std::move(move));
  // The two tracks were added after SetUp handed the timeline over, so it is set again before
  // outputs() is read.
  director->SetPlayableAsset(timeline);

  SceneObject* prop = SceneObject::Create("prop");
  SceneObject* actor = SceneObject::Create("actor");
  actor->AddComponent<Animator>();
  // Each binding is keyed by the output's source object, which is found here through the name of
  // its track.
  for (const PlayableBinding& output : director->outputs()) {
    if (output.streamName == "Show") director->SetBinding(output.sourceObject, prop);
    if (output.streamName == "Move") director->SetBinding(output.sourceObject, actor);
  }
  director->Play();
  // The prop's clip covers 0.5 to 1.5 seconds. The checks fall at 0.3, 0.8 and 1.8, which is
  // before, inside and after it.
  Frames(3);
  EXPECT_FALSE(prop->activeFlag());
  Frames(5);
  EXPECT_TRUE(prop->activeFlag());
  // At 0.8 seconds x is 2 * 0.8 = 1.6. One frame moves it by 0.2, so the tolerance allows for a
  // single frame of offset.
  EXPECT_NEAR(actor->transform().position().x, 1.6f, 0.25f);
  Frames(10);
  EXPECT_FALSE(prop->activeFlag());
}

TEST_F(TimelineTest, VirtualCamerasTakeTheViewByPriority) {
  SceneObject* eye = SceneObject::Create("eye");
  auto* camera = eye->AddComponent<Camera>();
  auto* brain = eye->AddComponent<VirtualCameraDriver>();
  auto* low = SceneObject::Create("low")->AddComponent<VirtualCamera>();
  low->transform().SetPosition(Vector3(1, 0, 0));
  auto* high = SceneObject::Create("high")->AddComponent<VirtualCamera>();
  high->transform().SetPosition(Vector3(2, 0, 0));
  high->Priority = 20;
  high->lens.FieldOfView = 35;
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), high);
  EXPECT_EQ(eye->transform().position(), Vector3(2, 0, 0));
  EXPECT_EQ(camera->fieldOfView, 35);
  // A disabled camera drops out of the choice, and the view goes to the next one within a single
  // frame, without a blend.
  high->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(eye->transform().position(), Vector3(1, 0, 0));
  // Has the same default priority as low, so only the order of creation decides between them.
  auto* tie = SceneObject::Create("tie")->AddComponent<VirtualCamera>();
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), tie) << "among equals, the newest";
}

}  // namespace
}  // namespace ormo::engine
