// World followers and UI effects as the program runs them: Lua inside the client sets a follower over world
// objects seen by a follow camera, and re-bases the sorting orders of an effect shown inside the UI.
#include <gmock/gmock.h>

#include "entity/camera/camera_follow.h"
#include "tests/support/test_client.h"

namespace ormo::ui {
namespace {

// Drives a whole client frame by frame and checks, from Lua chunks, where follower components put
// UI elements and which sorting orders an effect gives its renderers. The script below becomes the
// client's lua/Main.lua and supplies the helpers that the chunks call. A test alternates between
// two fixture helpers: one runs a chunk that sets up or asserts, the other runs frames so that the
// components can act on it. What a later chunk needs is left in Lua globals such as follow and
// plate, since locals end with their chunk.
constexpr const char* kMain = R"lua(
  function near(a, b, eps) return math.abs(a - b) <= (eps or 1e-4) end
  function fmtv(v) return string.format("(%.4f, %.4f, %.4f)", v.x, v.y, v.z) end
  function thing(name, layer, position)
    local object = Engine.SceneObject(name)
    object.layer = LayerMask.LayerNumber(layer)
    object.transform.position = position
    return object
  end
)lua";

class FollowTest : public testing::Test {
 protected:
  void SetUp() override {
    client = std::make_unique<test::TestClient>(test::FileTree{{"lua/Main.lua", kMain}});
    ASSERT_TRUE(client->Start());
    // A started client need not have run Main.lua yet, so this steps until the global thing exists
    // and gives up after 300 steps. Without the wait, the first chunk of a test could call a
    // helper that is still nil.
    ASSERT_TRUE(client->StepUntil([&] { return client->Lua("assert(thing)").empty(); }, 300));
  }
  // GoogleTest calls this even after a fatal failure in SetUp, hence the null check. Finish comes
  // before the reset because its result is part of the test: a client that ends with anything but
  // 0 fails it.
  void TearDown() override {
    if (client) {
      EXPECT_EQ(client->Finish(), 0);
    }
    client.reset();
  }
  // An empty answer means that the chunk ran to its end; otherwise the answer is the error text,
  // printed together with the chunk. The fatal assertion returns from this helper alone, so the
  // calling test goes on after a failed chunk.
  void Lua(std::string_view chunk) { ASSERT_EQ(client->Lua(chunk), "") << chunk; }
  void Frames(int count) { ASSERT_TRUE(client->Step(count)); }

  std::unique_ptr<test::TestClient> client;
};

// The plate hangs under a Hud at (1, 2), so a placement that ignored the parent would give a wrong
// local position. The same follower then changes from a far entity to a plain marker, whose moves
// bracket the distance limit between 39 and 41 units from the camera.
TEST_F(FollowTest, AFollowerShowsOverEntitiesAtAnyDistanceAndOverOtherThingsOnlyNearby) {
  // The count is static and not tied to one follower, so the checks compare with this starting
  // value instead of assuming 0.
  const int handlers = entity::CameraFollow::HandlerCount();
  Lua(R"(
    local eye = Engine.SceneObject("MainCamera")
    eye.tag = "MainCamera"
    scene = eye:AddComponent(Engine.Camera)
    eye:AddComponent(CameraFollow)
    eye.transform.position = Engine.Vector3(0, 0, -10)
    local uiEye = Engine.SceneObject("Hud Camera")
    ui = uiEye:AddComponent(Engine.Camera)
    ui.orthographic = true
    uiEye.transform.position = Engine.Vector3(0, 0, -100)

    monster = thing("Monster", "Monster", Engine.Vector3(10, 0, 200))
    proxy = monster:AddComponent(CachedFakeBehavior)
    hud = Engine.SceneObject("Hud")
    hud.transform.position = Engine.Vector3(1, 2, 0)
    plate = Engine.SceneObject("Plate")
    plate.transform.parent = hud.transform
    follow = plate:AddComponent(FollowTarget)
    assert(follow.m_deActiveOnStop and not follow.m_show)
    follow.m_uiCamera = ui
    follow.m_target = monster.transform
    follow.m_fakeBehavior = proxy
    follow:SetFixPosY(1.5)
    follow:BeginFllow()
    follow:BeginFllow()
    assert(follow.m_mainCamera == scene, "the main camera is taken")
  )");
  EXPECT_EQ(entity::CameraFollow::HandlerCount(), handlers + 1) << "following twice registers one handler";
  Frames(1);
  // The expected place is the target raised by the 1.5 of SetFixPosY, taken to the scene camera's
  // viewport, brought back out through the UI camera and made local by subtracting the Hud's (1,
  // 2). The UI camera stands at x = 0, which is -1 in the Hud's space, so a target to the right of
  // the centre must give more than -1.
  Lua(R"(
    assert(plate.activeFlag and follow:IsInScreenRect(), "an entity layer shows at 200 units")
    local world = ui:ViewportToWorldPoint(scene:WorldToViewportPoint(monster.transform.position + Engine.Vector3(0, 1.5, 0)))
    local at = plate.transform.localPosition
    assert(near(at.x, world.x - 1, 1e-3) and near(at.y, world.y - 2, 1e-3) and at.z == 0, fmtv(at) .. " " .. fmtv(world))
    assert(at.x > -1, "right of the centre")

    marker = thing("Marker", "Default", Engine.Vector3(0, 0, 31))  -- 41 from the camera
    follow.m_target = marker.transform
  )");
  Frames(1);
  Lua(R"(
    assert(not plate.activeFlag and not follow.m_lastInScreenRect, "a plain object 41 units away hides")
    marker.transform.position = Engine.Vector3(0, 0, 29)
  )");
  Frames(1);
  // The frame that switches the plate on again does not yet place it at the marker. Its position
  // is saved here so that the chunk after the next frame can see the placement arrive.
  Lua(R"(
    assert(plate.activeFlag, "shown again at 39 units")
    hidden = plate.transform.localPosition
  )");
  Frames(1);
  Lua(R"(
    assert(not near(plate.transform.localPosition.y, hidden.y, 1e-3), "and placed from the next frame on")

    follow:SetDeActiveOnStop(false)
    marker.transform.position = Engine.Vector3(0, 0, 60)
  )");
  Frames(1);
  // At z = 60 the marker is 70 units from the camera and out of range. With deactivation off, the
  // plate stays active and is moved to x = -10000; StopFllow with it on does both. The second stop
  // must pass quietly, and the count below must be back at its starting value, not under it.
  Lua(R"(
    local at = plate.transform.localPosition
    assert(plate.activeFlag and at.x == -10000 and at.y == 0, "parked instead of hidden: " .. fmtv(at))
    follow:SetDeActiveOnStop(true)
    follow:StopFllow()
    assert(not plate.activeFlag and plate.transform.localPosition.x == -10000, "stopping parks and hides")
    follow:StopFllow()
  )");
  EXPECT_EQ(entity::CameraFollow::HandlerCount(), handlers);
  // The monster's layer is not enough by itself: with the proxy gone and no entity behaviour set,
  // it counts as off screen. The last BeginFllow has no stop after it, so the component has to
  // give up its handler when the plate is destroyed.
  Lua(R"(
    plate:SetActive(true)
    follow.m_fakeBehavior = nil
    follow.m_target = monster.transform
    assert(not follow:IsInScreenRect(), "neither entity nor proxy: hidden")
    follow:BeginFllow()
    follow:ResetComponent()
    assert(follow.m_target == nil and not follow.m_show)
    follow:BeginFllow()
    Engine.Object.Destroy(plate)
  )");
  Frames(1);
  EXPECT_EQ(entity::CameraFollow::HandlerCount(), handlers) << "destruction unregisters";
}

// Visibility comes from the EntityBehavior here, as no m_fakeBehavior is set. The flag is written
// straight to the entity and nobody tells the follower, so a frame has to pass between each write
// and its check.
TEST_F(FollowTest, AnEntityThatTurnsInvisibleHidesItsElementOnTheNextStep) {
  Lua(R"(
    local eye = Engine.SceneObject("MainCamera")
    eye.tag = "MainCamera"
    eye:AddComponent(Engine.Camera)
    eye:AddComponent(CameraFollow)
    local ui = Engine.SceneObject("Hud Camera"):AddComponent(Engine.Camera)
    hero = thing("Hero", "Player", Engine.Vector3(0, 0, 5))
    entity = hero:AddComponent(EntityBehavior)
    plate = Engine.SceneObject("Name")
    follow = plate:AddComponent(FollowTarget)
    follow.m_uiCamera = ui
    follow.m_target = hero.transform
    follow:SetEntityBehavior(entity)
    follow:BeginFllow()
  )");
  Frames(1);
  Lua(R"(
    assert(plate.activeFlag)
    entity.m_isVisiable = false
  )");
  Frames(1);
  Lua(R"(
    assert(not plate.activeFlag, "hidden on the next camera step")
    entity.m_isVisiable = true
  )");
  Frames(1);
  Lua(R"(assert(plate.activeFlag, "shown again on that frame"))");
}

TEST_F(FollowTest, ADungeonMarkerSitsAtItsTargetsViewportPointWheneverTheTargetMoves) {
  // The target at (0, 0, 0.5) plus fixPos (0, 0, 10) lies on the camera's axis, so its viewport
  // point is (0.5, 0.5). Scaled by the width of 200 and the height of 100, that gives the anchored
  // position (100, 50).
  Lua(R"(
    local eye = Engine.SceneObject("MainCamera")
    eye.transform.position = Engine.Vector3(0, 0, -10)
    local marker = Engine.SceneObject("Rune")
    follow = marker:AddComponent(CopyMgRuneTowerFollow)
    follow.mainCamera = eye:AddComponent(Engine.Camera)
    local box = Engine.SceneObject("Box")
    rect = box:AddComponent(Engine.RectTransform)
    follow.follower = rect
    follow.width, follow.height = 200, 100
    tower = Engine.SceneObject("Tower").transform
    follow.target = tower
    follow.fixPos = Engine.Vector3(0, 0, 10)
    tower.position = Engine.Vector3(0, 0, 0.5)
  )");
  Frames(1);
  Lua(R"(
    local at = rect.anchoredPosition
    assert(near(at.x, 100, 1e-3) and near(at.y, 50, 1e-3), at.x .. ", " .. at.y)
    rect.anchoredPosition = Engine.Vector2(0, 0)
  )");
  Frames(1);
  // The position zeroed above is a probe: another placement would have brought x back to 100. The
  // tower then moves 1 unit above the axis, and calling NewUpdate directly places the box without
  // waiting for a frame, with y beyond the middle value of 50.
  Lua(R"(
    assert(rect.anchoredPosition.x == 0, "a target that did not move is not placed again")
    tower.position = Engine.Vector3(0, 1, 0)
    follow:NewUpdate()
    assert(rect.anchoredPosition.y > 50)
  )");
}

// effect gives each order a child of its own, renderers first and sort layers after them, and adds
// UIEffect when the children are in place. orders reads the values back in the same sequence as
// text, so a failing assert can print them.
TEST_F(FollowTest, AUIEffectMapsAndShiftsItsOrdersKeepingItsOwnSpread) {
  // With an upper bound of 0 the orders shift and keep their gaps: 10, 15, 20 become 100, 105,
  // 110. With 200 they stretch, and 15, halfway, becomes 150; this second mapping starts from the
  // original orders, not from the first result. Equal orders have no spread to divide by, and both
  // land on the base. In the sort layer case the lower bound is 2, so from a base of 10 the order
  // -3 becomes 10 + (-3 - 2) = 5 and 4 becomes 12.
  Lua(R"(
    function effect(orders, layers)
      local root = Engine.SceneObject("Effect")
      local made = {}
      for i, order in ipairs(orders) do
        local part = Engine.SceneObject("P" .. i)
        part.transform.parent = root.transform
        local r = part:AddComponent(Engine.ParticleSystemRenderer)
        r.sortingOrder = order
        made[i] = r
      end
      for i, order in ipairs(layers or {}) do
        local part = Engine.SceneObject("L" .. i)
        part.transform.parent = root.transform
        local l = part:AddComponent(QvSortLayer)
        l._Order = order
        made[#orders + i] = l
      end
      return root:AddComponent(UIEffect), made
    end
    function orders(made)
      local out = {}
      for i, r in ipairs(made) do out[i] = r.sortingOrder or r._Order end
      return table.concat(out, " ")
    end

    local fx, made = effect({10, 15, 20})
    fx:MapSortingOrderToRange(100, 0)
    assert(orders(made) == "100 105 110", orders(made))
    fx:MapSortingOrderToRange(100, 200)
    assert(orders(made) == "100 150 200", orders(made))
    assert(fx.minOrder == 10 and fx.maxOrder == 20 and near(fx.normalizePsrOrder[2], 0.5))
    assert(#fx:GetPsrArray() == 3 and #fx.ParticleSystemRendererAry == 3)

    fx, made = effect({5, 5})
    fx:MapSortingOrderToRange(100, 0)
    assert(orders(made) == "100 100", orders(made))

    fx, made = effect({12, 17})
    fx:SetPsrSortingOrder(300)
    assert(orders(made) == "302 307", orders(made))
    fx:SetSortingOrder(4)
    assert(orders(made) == "4 4", orders(made))

    fx, made = effect({3, 8})
    fx:AddSortingOrder(-5)
    assert(orders(made) == "3 8", "a negative base shifts nothing: " .. orders(made))
    fx:AddSortingOrder(40)
    assert(orders(made) == "43 48", orders(made))

    local spread = {}
    for i = 0, 12 do spread[#spread + 1] = i * 7 end
    fx, made = effect(spread)
    fx:MapSortingOrderToRange(9, 0)
    for i, r in ipairs(made) do assert(r.sortingOrder == 9 + (i - 1) * 7, "exact: " .. orders(made)) end

    fx, made = effect({-3, 4}, {2})
    fx:MapSortingOrderToRange(10, 0)
    assert(fx.minOrder == 2 and fx.maxOrder == 4, "a bound of 0 or less gives way to the first sort layer")
    assert(orders(made) == "5 12 10", orders(made))
    assert(#fx:GetRimSortingComponentAry() == 1)

    fx:FlyParticleToPos(Engine.Vector3(1, 2, 3), 30)
    fx:ClearTrailRenderer()
    local mesh = Engine.SceneObject("Mesh")
    mesh.transform.parent = fx.transform
    local root2 = Engine.SceneObject("Meshy")
    local m = Engine.SceneObject("M")
    m.transform.parent = root2.transform
    local mr = m:AddComponent(Engine.MeshRenderer)
    mr.sharedMaterial = ResourceManager.Instance:LoadMaterial("nothing.mat")
    local meshes = root2:AddComponent(UIEffect)
    meshes:MaterialPropsSetFloat({_Alpha = 0.25})
    assert(#meshes:GetMeshRendererAry() == 1)
  )");
}

}  // namespace
}  // namespace ormo::ui
