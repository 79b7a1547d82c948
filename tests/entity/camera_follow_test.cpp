// The follow camera and its companions as scripts and effects drive them: the follow step, shakes with
// their ids, orbits and offsets, the after-camera handlers (also while they add and remove each other and
// across a script restart), smoothing and shakes tied to effects, and the design and video rigs.
#include "entity/camera/camera_follow.h"

#include <gmock/gmock.h>

#include "engine/device/application.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/camera/camera_follow_for_design.h"
#include "entity/camera/camera_follow_for_video.h"
#include "entity/camera/shake_camera.h"
#include "entity/camera/smooth_follow_camera.h"
#include "tests/support/lua_test.h"

namespace ormo::entity {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// Serves both as the clock's fixed step and as the length passed to RunFrame; fifty frames make a
// second.
constexpr float kStep = 0.02f;

MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-3f; }

class CameraFollowTest : public test::LuaTest {
 protected:
  void SetUp() override {
    engine::Time::SetFixedStep(kStep);
    engine::SceneObject* camera = engine::SceneObject::Create("MainCamera");
    // The effects find the follow camera through this tag, as the test that clears it shows.
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    follow = camera->AddComponent<CameraFollow>();
    hero = engine::SceneObject::Create("hero");
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(kStep);
  }
  // Fails gives the error text, which is empty when the chunk ran. The ASSERT leaves only this
  // helper, so the test itself goes on after a failure.
  void Lua(std::string_view chunk) { ASSERT_EQ(Fails(chunk), ""); }
  engine::Transform& cam() const { return follow->transform(); }

  // The world owns both objects; these pointers dangle once a test destroys what they point to.
  CameraFollow* follow = nullptr;
  engine::SceneObject* hero = nullptr;
};

// Both names are Lua globals, so later chunks run on the same machine can use them.
constexpr std::string_view kFind = R"(
  cam = Engine.SceneObject.Find("MainCamera"):GetComponent(CameraFollow)
  hero = Engine.SceneObject.Find("hero")
)";

TEST_F(CameraFollowTest, FollowsTheRoleAndRunsHandlersAfterItHasMoved) {
  Lua(kFind);
  Frames(1);
  // The length of the starting offset: sqrt(10.1^2 + 13.1^2) = 16.54.
  EXPECT_THAT(follow->distance, FloatNear(16.54f, 0.01f));
  // The first handler logs the camera's height when it is called. It is added twice and has to run
  // twice, in the order of adding, and the nil must change nothing.
  Lua(R"(
    cam.role = hero.transform
    seen = {}
    first = function() seen[#seen + 1] = string.format("first %.1f", cam.transform.position.y) end
    CameraFollow.AddHandler(first)
    CameraFollow.AddHandler(function() seen[#seen + 1] = "second" end)
    CameraFollow.AddHandler(first)
    CameraFollow.AddHandler(nil)
    hero.transform.position = Engine.Vector3(0, 2, 0)
  )");
  Frames(1);
  // The role at y 2 plus the offset (0, 10.1, -13.1).
  EXPECT_THAT(cam().position(), Near(Vector3(0, 12.1f, -13.1f)));
  EXPECT_THAT(cam().eulerAngles(), Near(Vector3(35, 0, 0)));
  // The log has 12.1, so the handlers saw the camera already moved. Removing a function takes off
  // its earliest entry alone, which leaves the later one behind "second"; removing an unknown
  // function does nothing.
  Lua(R"(
    assert(table.concat(seen, ",") == "first 12.1,second,first 12.1", table.concat(seen, ","))
    CameraFollow.RemoveHandler(first)
    CameraFollow.RemoveHandler(function() end)
    seen = {}
  )");
  Frames(1);
  Lua(R"(assert(table.concat(seen, ",") == "second,first 12.1", table.concat(seen, ",")))");
}

TEST_F(CameraFollowTest, HandlersThatRemoveAndAddEachOtherMidWalkRunOnceOrWait) {
  Lua(R"(
    seen = {}
    local a, b, c, d, late
    late = function() seen[#seen + 1] = "late" end
    a = function()
      seen[#seen + 1] = "a"
      CameraFollow.RemoveHandler(a)      -- itself
      CameraFollow.RemoveHandler(b)      -- the next one
      CameraFollow.AddHandler(late)      -- waits for the next frame
    end
    b = function() seen[#seen + 1] = "b" end
    c = function() seen[#seen + 1] = "c"; CameraFollow.RemoveHandler(d) end   -- the last one
    d = function() seen[#seen + 1] = "d" end
    for _, h in ipairs({a, b, c, d}) do CameraFollow.AddHandler(h) end
  )");
  Frames(1);
  // The first handler took out b before its turn and c took out d, so neither ever runs, while the
  // late one does not run in the walk that added it.
  Lua(R"(assert(table.concat(seen, ",") == "a,c", table.concat(seen, ",")); seen = {})");
  Frames(1);
  Lua(R"(assert(table.concat(seen, ",") == "c,late", table.concat(seen, ",")))");
  // What remains is c and the late one.
  EXPECT_EQ(CameraFollow::HandlerCount(), 2);
}

TEST_F(CameraFollowTest, AfterARestartOnlyNativeHandlersRemain) {
  int native = 0;
  CameraFollow::AddHandler([&native] { ++native; });
  Lua("CameraFollow.AddHandler(function() error('never after a restart') end)");
  // The new machine is built before the assignment destroys the old one, so both exist for a
  // moment. The native handler has to outlive the change and the script's must not.
  machine = std::make_unique<script::Machine>();
  Frames(2);
  EXPECT_EQ(native, 2);
  EXPECT_EQ(CameraFollow::HandlerCount(), 1);
}

TEST_F(CameraFollowTest, ShakesByIdWithEitherHalfAndIgnoreDelaysIt) {
  Lua(kFind);
  Lua("cam.role = hero.transform");
  Frames(1);
  // The arguments are the duration, then range, strength and curve for the position, then the same
  // three for the rotation. The second shake replaces the first, so stopping the first by its
  // outdated id must leave the second running.
  Lua(R"(
    local up = Engine.AnimationCurve.Constant(0, 10, 1)
    first = cam:Shake(1, 2, Engine.Vector3(0, 1, 0), up, 0, Engine.Vector3(0, 0, 0), nil)
    second = cam:Shake(1, 2, Engine.Vector3(0, 1, 0), up, 0, Engine.Vector3(0, 0, 0), nil)
    assert(second == first + 1)
    cam:StopShake(first)
  )");
  Frames(1);
  // Position only: the camera rises by range x strength along its own up.
  const Vector3 rest(0, 10.1f, -13.1f);
  // Up is the camera's own, tilted by 35 degrees: two units along it raise the camera by 1.64 and
  // move it forward by 1.15.
  EXPECT_THAT(cam().position(), Near(rest + 2.0f * (Euler(35, 0, 0) * kUp)));
  EXPECT_THAT(cam().eulerAngles(), Near(Vector3(35, 0, 0)));
  Lua("cam:StopShake(second)");
  Frames(1);
  EXPECT_THAT(cam().position(), Near(rest));

  // The rotation half alone: the position has no range and a nil curve.
  Lua(R"(cam:Shake(1, 0, Engine.Vector3(0, 0, 0), nil, 1, Engine.Vector3(0, 0, 10), Engine.AnimationCurve.Constant(0, 10, 1)))");
  Frames(1);
  EXPECT_THAT(cam().position(), Near(rest));
  EXPECT_THAT(cam().eulerAngles().z, FloatNear(10, 1e-3f));
  Lua("cam.IgnoreShake = true");
  Frames(50);  // a second frozen, the tilt already undone
  // Just the one frame before the freeze has counted.
  EXPECT_THAT(follow->shake().mShakeElapsed, FloatNear(kStep, 1e-5f));
  Lua("cam.IgnoreShake = false");
  // The shake lasts 50 steps and one was spent before the freeze. These 49 bring it to its very
  // end, and two more take it past.
  Frames(49);
  EXPECT_GT(follow->shake().mShakeDuration, 0) << "resumes where it stopped";
  Frames(2);
  EXPECT_EQ(follow->shake().mShakeDuration, 0);
  EXPECT_THAT(cam().eulerAngles(), Near(Vector3(35, 0, 0)));
  // The fourth shake started on this camera, so its id is 4 even though it has no duration.
  EXPECT_EQ(follow->Shake(0, 1, kUp, engine::AnimationCurve::Constant(0, 1, 1), 0, Vector3(0), {}), 4);
  Frames(1);
  EXPECT_THAT(cam().position(), Near(rest)) << "a shake of no duration does nothing";
}

TEST_F(CameraFollowTest, WithoutARoleAShakeLeavesNoDisplacementOrTilt) {
  // Without a role nothing sets the pose anew in a frame, so whatever a shake adds has to be taken
  // off again or it would stay.
  cam().SetPositionAndRotation(Vector3(1, 2, 3), Euler(10, 20, 0));
  const auto curve = engine::AnimationCurve::Constant(0, 10, 1);
  follow->Shake(1, 1, kUp, curve, 1, Vector3(0, 0, 5), curve);
  Frames(10);
  follow->StopShake(1);
  Frames(1);
  EXPECT_THAT(cam().position(), Near(Vector3(1, 2, 3)));
  EXPECT_THAT(cam().eulerAngles(), Near(Vector3(10, 20, 0)));
  follow->Shake(1, 1, kUp, curve, 1, Vector3(0, 0, 5), curve);
  Frames(3);
  // The replacement adds nothing itself, but the last displacement and tilt of the shake it cuts
  // off still have to be undone.
  follow->Shake(1, 0, kUp, {}, 0, Vector3(0), {});  // replaced by a still one
  Frames(2);
  EXPECT_THAT(cam().position(), Near(Vector3(1, 2, 3)));
  EXPECT_THAT(cam().eulerAngles(), Near(Vector3(10, 20, 0)));
}

TEST_F(CameraFollowTest, OffsetsDistancesAndOrbits) {
  Lua(kFind);
  Frames(1);
  Lua(R"(
    cam:RotateCameraAroundRole(30, Engine.Vector3(0, 1, 0))   -- no role: nothing
    cam.offset = Engine.Vector3(0, 3, -4)
    cam:SetDistance(0)
  )");
  // The new offset keeps its direction but gets the starting length of 16.54, neither its own 5
  // nor 0.
  EXPECT_THAT(follow->offset, Near(Vector3(0, 0.6f, -0.8f) * glm::length(Vector3(0, 10.1f, -13.1f))));
  follow->offset = Vector3(0);
  follow->SetDistance(1);
  EXPECT_THAT(follow->offset, Near(Vector3(0))) << "a zero offset stays zero, never NaN";
  cam().SetEulerAngles(Vector3(0, 90, 0));
  follow->SetOffset(Vector3(1, 0, 0));
  // SetOffset reads its vector in the camera's frame: with a yaw of 90 degrees, right points to
  // -z. It updates the distance too.
  EXPECT_THAT(follow->offset, Near(Vector3(0, 0, -1)));
  EXPECT_THAT(follow->distance, FloatNear(1, 1e-5f));

  // The steps above changed all three, so the starting values are put back by hand before the
  // orbit.
  follow->offset = Vector3(0, 10.1f, -13.1f);
  follow->distance = glm::length(follow->offset);
  follow->rotation = Vector3(35, 0, 0);
  Lua("cam.role = hero.transform; hero.transform.position = Engine.Vector3(5, 0, 5)");
  Frames(1);
  Lua("cam:RotateCameraAroundRole(90, Engine.Vector3(0, 1, 0))");
  // A quarter turn about y takes -13.1 from z to x. The offset is relative to the role, so the
  // hero's place at (5, 0, 5) does not show in it.
  EXPECT_THAT(follow->offset, Near(Vector3(-13.1f, 10.1f, 0)));
  EXPECT_THAT(follow->rotation.x, FloatNear(35, 0.01f)) << "an orbit never tilts the view";
  EXPECT_THAT(follow->rotation.y, FloatNear(90, 0.01f));
  Lua("cam:SetCameraRotateX(-5)");
  // The argument is added to the present angle, 35 - 5, and does not replace it.
  EXPECT_THAT(follow->rotation.x, FloatNear(30, 0.01f));
}

TEST_F(CameraFollowTest, EffectsSmoothAndShakeTheCameraForTheirLife) {
  engine::Application::SetTargetFrameRate(30);
  follow->role = &hero->transform();
  engine::SceneObject* effect = engine::SceneObject::Create("effect");
  // Kept inactive while the fields are filled, because both effects read them on activation.
  effect->SetActive(false);
  auto* smooth = effect->AddComponent<SmoothFollowCamera>();
  smooth->time = 2;
  smooth->speed = 10;
  auto* shaker = effect->AddComponent<ShakeCamera>();
  shaker->shakeDuration = 5;
  shaker->shakeRange = 1;
  shaker->shakeStrength = kUp;
  shaker->shakeStrengthCurve = engine::AnimationCurve::Constant(0, 5, 1);
  effect->SetActive(true);
  EXPECT_TRUE(follow->m_IsSmoothFollow);
  EXPECT_EQ(follow->shake().mShakeID, 1);
  EXPECT_EQ(follow->shake().mShakeDuration, 5);
  Frames(50);  // one second: 10 more per second
  // It starts at 10 and gains 10 in the second. A frame is worth 0.2, so the tolerance forgives
  // being one frame off.
  EXPECT_THAT(follow->m_SmoothFollowSpeed, FloatNear(20, 0.3f));
  // 102 frames make 2.04 s, just past the smoothing time of 2. The object then switches itself
  // off, which cuts the 5 s shake short.
  Frames(52);
  EXPECT_FALSE(effect->activeFlag());
  EXPECT_FALSE(follow->m_IsSmoothFollow);
  EXPECT_EQ(follow->shake().mShakeDuration, 0) << "its shake ends with it";

  follow->Shake(1, 1, kUp, {}, 0, Vector3(0), {});
  effect->SetActive(true);  // shake 3
  // This one gets id 4. The effect stops just its own id when it goes inactive, so the newer shake
  // keeps running.
  follow->Shake(1, 1, kUp, {}, 0, Vector3(0), {});
  effect->SetActive(false);
  EXPECT_GT(follow->shake().mShakeDuration, 0) << "a newer shake outlives the effect";

  engine::SceneObject::Find("MainCamera")->SetTag("");
  effect->SetActive(true);
  EXPECT_FALSE(effect->activeFlag()) << "no follow camera: smoothing gives up at once";
}

TEST_F(CameraFollowTest, TheDesignRigKeepsElevationOrFramedSize) {
  auto* design = follow->sceneObject().AddComponent<CameraFollowForDesign>();
  // Both rigs sit on one camera; with this one on, they would both move it.
  follow->SetEnabled(false);
  design->role = &hero->transform();
  auto* lens = design->GetComponent<engine::Camera>();
  lens->fieldOfView = 40;
  // Called by hand because the role and the field of view were not yet set when the component was
  // added.
  design->OnEnable();
  Frames(1);
  // sqrt(9^2 + 17.5^2) = 19.68, measured from a point 0.8 above the role, as the next check shows.
  EXPECT_THAT(design->Distance, FloatNear(19.68f, 0.01f));
  EXPECT_THAT(glm::length(design->transform().position() - Vector3(0, 0.8f, 0)), FloatNear(19.68f, 0.01f));
  design->changeByDistance = true;
  design->Distance = 30;
  Frames(1);
  // A new distance scales height and radius alike, so the angle of view stays: 30 gives about
  // 13.72 and 26.68.
  EXPECT_THAT(design->Height / design->Radius, FloatNear(9 / 17.5f, 1e-4f));
  EXPECT_THAT(std::hypot(design->Height, design->Radius), FloatNear(30, 1e-3f));

  design->changeByDistance = false;
  Frames(2);
  const float before = glm::length(design->transform().position() - design->targetPos);
  design->fovRangeLock = true;
  design->CameraFov = 20;
  Frames(1);
  // The framed size stays the same when distance times tan(fov / 2) does. Going from 40 to 20
  // degrees moves the camera back by a factor of 2.06.
  const float ratio = std::tan(20 * kDegToRad) / std::tan(10 * kDegToRad);
  EXPECT_THAT(glm::length(design->transform().position() - design->targetPos),
              FloatNear(before * ratio, 0.01f));
  EXPECT_EQ(lens->fieldOfView, 20);

  // A lock set before any bookkeeping, on a rig at its target, neither collapses nor gives NaN.
  engine::SceneObject* other = engine::SceneObject::Create("design");
  other->AddComponent<engine::Camera>();
  auto* fresh = other->AddComponent<CameraFollowForDesign>();
  fresh->role = &hero->transform();
  fresh->fovRangeLock = true;
  // This puts the camera on its target, with a distance of zero to scale from.
  fresh->Height = fresh->Radius = 0;
  fresh->OnEnable();
  Frames(2);
  EXPECT_TRUE(IsFinite(other->transform().position()));
  EXPECT_TRUE(std::isfinite(fresh->Height) && std::isfinite(fresh->Radius));
}

// The runner is a plain function pointer and cannot capture, so the chunks are collected outside
// the test.
std::vector<std::string> chunks;

TEST_F(CameraFollowTest, TheVideoRigTurnsKeysIntoMovesAndScriptEvents) {
  // The runner is static and would outlast the test, so the present one is kept and put back at
  // the end.
  const auto runner = CameraFollowForVideo::scriptRunner();
  CameraFollowForVideo::SetScriptRunner(+[](const std::string& chunk) { chunks.push_back(chunk); });
  chunks.clear();
  follow->role = &hero->transform();
  auto* video = follow->sceneObject().AddComponent<CameraFollowForVideo>();
  engine::SceneObject* ui = engine::SceneObject::Create("UICamera");
  auto* ui_camera = ui->AddComponent<engine::Camera>();
  Frames(2);
  // A frame with the key down and one with it up, since the skill keys fire one event for each.
  const auto press = [](engine::KeyCode key) {
    engine::Input::InjectKey(key, true);
    Frames(1);
    engine::Input::InjectKey(key, false);
    Frames(1);
  };
  for (int i = 0; i < 4; ++i) press(engine::KeyCode::C);
  press(engine::KeyCode::P);
  press(engine::KeyCode::P);
  press(engine::KeyCode::Digit1);
  press(engine::KeyCode::Digit7);
  press(engine::KeyCode::Z);
  // C steps through 1, 2 and 3 and starts over, and P switches between 1 and 0. The skill numbers
  // are not the digits: Digit1 gives 7 and Digit7 gives 6. Z sends no chunk.
  EXPECT_THAT(chunks,
              ElementsAre("EM.Fire(NM.lg.hideKingEntity,1)", "EM.Fire(NM.lg.hideKingEntity,2)",
                          "EM.Fire(NM.lg.hideKingEntity,3)", "EM.Fire(NM.lg.hideKingEntity,1)",
                          "EM.Fire(NM.lg.hideNpcForVideo,1)", "EM.Fire(NM.lg.hideNpcForVideo,0)",
                          "EM.Fire(NM.ui.skillBtnDownForVideo, 7)", "EM.Fire(NM.ui.skillBtnUpForVideo, 7)",
                          "EM.Fire(NM.ui.skillBtnDownForVideo, 6)", "EM.Fire(NM.ui.skillBtnUpForVideo, 6)"));
  EXPECT_FALSE(ui_camera->enabled());

  engine::Input::InjectKey(engine::KeyCode::LeftArrow, true);
  Frames(50);
  engine::Input::InjectKey(engine::KeyCode::LeftArrow, false);
  // Held for 50 frames, or one second, the arrow turns the view by 50 degrees. Shakes are ignored
  // meanwhile and count again one frame after the release.
  EXPECT_THAT(follow->rotation.y, FloatNear(50, 0.5f));
  EXPECT_TRUE(follow->ignoreShake());
  Frames(1);
  EXPECT_FALSE(follow->ignoreShake());
  (void)video;
  CameraFollowForVideo::SetScriptRunner(runner);
}

TEST_F(CameraFollowTest, ARoleOrCameraDestroyedMidShakeLeavesNothingBehind) {
  follow->role = &hero->transform();
  follow->SetIsSmoothFollow(true);
  follow->SetSmoothFollowSpeed(5);
  engine::SceneObject* effect = engine::SceneObject::Create("effect");
  effect->SetActive(false);
  // Far longer than the 29 frames this test runs, so the effect's end can only come from the loss
  // of its camera.
  effect->AddComponent<SmoothFollowCamera>()->time = 5;
  effect->SetActive(true);
  const auto curve = engine::AnimationCurve::Constant(0, 10, 1);
  follow->Shake(5, 1, kUp, curve, 1, Vector3(0, 0, 3), curve);
  Frames(5);
  // The camera's role pointed to this hero's transform, so the next frame must not touch it any
  // more.
  engine::DestroyImmediate(hero);
  Frames(1);
  // Taken with the shake's displacement still in it. The curve is constant, so later frames have
  // to give the same position.
  const Vector3 resting = cam().position();
  const Quaternion tilt = follow->shake().mRotationWithoutShake;
  Frames(20);
  // Without a role the shake still runs, and each frame takes its last offset off first: none piles up.
  EXPECT_THAT(cam().position(), Near(resting));
  // The only shake started on this camera, hence id 1.
  follow->StopShake(1);
  Frames(1);
  EXPECT_THAT(cam().position(), Near(resting - tilt * kUp)) << "the last displacement is taken off";
  EXPECT_LT(Angle(cam().rotation(), tilt), 1e-3f);
  // From here on follow and cam() must not be used; the last check looks at the effect alone.
  engine::DestroyImmediate(&follow->sceneObject());
  Frames(2);
  EXPECT_FALSE(effect->activeFlag()) << "its follow camera gone, the smoothing effect ends";
}

}  // namespace
}  // namespace ormo::entity
