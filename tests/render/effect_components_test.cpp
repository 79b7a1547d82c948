// The effect components as the program runs them: templates packed by ormo-pack and loaded through the
// resource facade carry their settings, and Lua run inside the client drives them and reads the renderers'
// property blocks, materials and transforms frame by frame.
#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "tests/support/packed_game.h"
#include "tests/support/test_client.h"

namespace ormo::render {
namespace {

// Globals that every chunk below uses.
constexpr const char* kMain = R"lua(
  function near(a, b, eps) return math.abs(a - b) <= (eps or 1e-4) end
  function nearVec(v, x, y, z, w, eps)
    return near(v.x, x, eps) and near(v.y, y, eps) and near(v.z, z, eps) and (w == nil or near(v.w, w, eps))
  end
  function fmtv(v)
    if v.w then return string.format("(%.4f, %.4f, %.4f, %.4f)", v.x, v.y, v.z, v.w) end
    if v.z then return string.format("(%.4f, %.4f, %.4f)", v.x, v.y, v.z) end
    return string.format("(%.4f, %.4f, %.4f, %.4f)", v.x, v.y, v.width, v.height)
  end
  function load(path) return ResourceManager.Instance:LoadTemplate(path) end
  function block(renderer) return renderer.propertyBlock end
  function st(renderer) return block(renderer):GetVector("_MainTex_ST") end
  function child(object, path) return object.transform:Find(path).sceneObject end
  function renderer(object, path) return child(object, path):GetComponent(Engine.Renderer) end
  function mainCamera(position, euler)
    local eye = Engine.SceneObject("Eye")
    eye.tag = "MainCamera"
    eye:AddComponent(Engine.Camera)
    eye.transform.position = position
    eye.transform.eulerAngles = euler
    return eye
  end
)lua";

// Grey 0.5 is a number that later checks rely on. The colour passes scale it, so a white end
// colour shows as 0.5 in the block and not as 1. The material also has the _MainTex that the sheet
// animations need.
constexpr const char* kTint = R"({"shader": "Unlit/Transparent", "colors": {"_TintColor": [0.5, 0.5, 0.5, 1]},
                                  "textures": {"_MainTex": "FX/sheet.png"}})";
// Has neither _TintColor nor _MainTex, which makes it the negative case twice over: a colour pass
// must leave its renderer without a block, and a sheet animation on it must switch itself off.
constexpr const char* kPlain = R"({"shader": "Unlit/Color", "colors": {"_Color": "#ffffff"}})";

// A tinted, rolling billboard whose quad also plays a 4 x 4 sheet once; and one facing away.
constexpr const char* kBoard = R"({
  "name": "Board",
  "transform": {"localRotation": [0, 0, 10]},
  "components": [{"type": "QvBillboard", "_BillboardType": 2, "_UseColor": true, "_TintColor": [1, 0, 0, 1],
                  "_RotSpeed": 30}],
  "children": [
    {"name": "Quad", "components": [
      {"type": "MeshRenderer", "materials": ["FX/tint.mat"]},
      {"type": "QvUVAnimation", "_PlayMode": 0, "_XUnitNum": 4, "_YUnitNum": 4, "_FrameCount": 16,
       "_FramePerSecond": 10}]},
    {"name": "Away", "components": [{"type": "QvBillboard", "_BillboardType": 6}]}
  ]
})";

// Sheets and scrolls, one child each.
constexpr const char* kSheets = R"({
  "name": "Sheets",
  "children": [
    {"name": "Wide", "components": [
      {"type": "MeshRenderer", "materials": ["FX/tint.mat"]},
      {"type": "QvUVAnimation", "_PlayMode": 1, "_XUnitNum": 4, "_YUnitNum": 2, "_FrameCount": 8}]},
    {"name": "NoFrames", "components": [
      {"type": "MeshRenderer", "materials": ["FX/tint.mat"]},
      {"type": "QvUVAnimation", "_PlayMode": 1, "_XUnitNum": 3, "_YUnitNum": -2, "_FrameCount": 0,
       "_FramePerSecond": 0}]},
    {"name": "Scroll", "components": [
      {"type": "MeshRenderer", "materials": ["FX/tint.mat"]},
      {"type": "QvUVAnimation", "_PlayMode": 0, "_OffsetPerSecond": 0.5}]},
    {"name": "OneAxis", "components": [
      {"type": "MeshRenderer", "materials": ["FX/tint.mat"]},
      {"type": "QvUVAnimation", "_PlayMode": 0, "_OffsetPerSecond": 0, "_OffsetPerSecondUV": [2, 0]}]},
    {"name": "Late", "components": [
      {"type": "MeshRenderer", "materials": ["FX/tint.mat"]},
      {"type": "QvUVAnimation", "_XUnitNum": 2, "_Delay": 1}]},
    {"name": "Untextured", "components": [
      {"type": "MeshRenderer", "materials": ["FX/plain.mat"]},
      {"type": "QvUVAnimation", "_XUnitNum": 2}]}
  ]
})";

// Both tangents are 1 between (0, 0) and (1, 1), so the curve is a straight line and the expected
// tint can be worked out from elapsed time alone. Lit has a tint to drive and Unlit has none.
constexpr const char* kModulate = R"({
  "name": "Glow",
  "components": [{"type": "QvColorModulate", "_Loop": false, "_Time": 0.5, "_StartColor": [1, 1, 1, 1],
                  "_EndColor": [0, 0, 0, 1], "_Curve": {"keys": [{"time": 0, "value": 0, "outTangent": 1},
                                                 {"time": 1, "value": 1, "inTangent": 1}]}}],
  "children": [
    {"name": "Lit", "components": [{"type": "MeshRenderer", "materials": ["FX/tint.mat"]}]},
    {"name": "Unlit", "components": [{"type": "MeshRenderer", "materials": ["FX/plain.mat"]}]}
  ]
})";

// With _Time at 0, the progress through the pass cannot be found by plain division. The template
// exists to show that the pass then sits on its end colour.
constexpr const char* kInstant = R"({
  "name": "Flash",
  "components": [{"type": "QvColorModulate", "_Time": 0, "_Method": 1, "_StartColor": [0, 0, 0, 0],
                  "_EndColor": [1, 1, 1, 1]}],
  "children": [{"name": "Lit", "components": [{"type": "MeshRenderer", "materials": ["FX/tint.mat"]}]}]
})";

// A UI fade taking a share away from each graphic below it, a hidden one included.
constexpr const char* kUIFade = R"({
  "name": "Panel",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Fade", "components": [
      {"type": "RectTransform"},
      {"type": "QvColorModulate", "_Method": 2, "_Loop": false, "_Time": 0.5, "_StartColor": [0, 0, 0, 0],
       "_EndColor": [0.5, 0.5, 0.5, 0.5], "_Curve": {"keys": [{"time": 0, "value": 0, "outTangent": 1},
                                                               {"time": 1, "value": 1, "inTangent": 1}]}}],
     "children": [{"name": "Icon", "active": false,
                   "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0.8, 1, 1]}]}]}
  ]
})";

// Three cases: Spin turns in place, Orbit circles without a named point, and Around circles the
// object named by _RevolutionPoint. Pivot lies away from the origin so that the last two give
// different results.
constexpr const char* kSpinners = R"({
  "name": "Spinners",
  "children": [
    {"name": "Spin", "components": [{"type": "QvRotationCtrl", "_RotSpeed": 90}]},
    {"name": "Orbit", "transform": {"localPosition": [1, 0, 0]},
     "components": [{"type": "QvRotationCtrl", "_RotSpeed": 90, "_Revolution": true}]},
    {"name": "Pivot", "transform": {"localPosition": [5, 0, 0]}},
    {"name": "Around", "components": [{"type": "QvRotationCtrl", "_RotSpeed": 90, "_Revolution": true,
                                       "_RevolutionPoint": "Pivot"}]}
  ]
})";

// Eight cells in two rows, so at 10 frames a second one round takes 0.8 s. The test watches for
// longer than that in order to see the index wrap.
constexpr const char* kSheetTexture = R"({
  "name": "Flipbook",
  "components": [{"type": "MeshRenderer", "materials": ["FX/tint.mat"]},
                 {"type": "AnimatedTexture", "_uvTieX": 4, "_uvTieY": 2, "_fps": 10}]
})";

// The lowest sorting order is 5, not 0, which shows whether orders are re-based: 5, 7 and 9 on a
// base of 100 should become 100, 102 and 104. B is inactive and on a layer of its own, so a
// restore that used one layer for the whole model would be noticed.
constexpr const char* kModel = R"({
  "name": "Model",
  "layer": 9,
  "components": [{"type": "QvModelRenderOnUI", "_RenderOrder": 100}],
  "children": [
    {"name": "A", "layer": 9, "components": [{"type": "MeshRenderer", "sortingOrder": 5}]},
    {"name": "B", "layer": 10, "active": false, "components": [{"type": "MeshRenderer", "sortingOrder": 7}]},
    {"name": "C", "layer": 9, "components": [{"type": "MeshRenderer", "sortingOrder": 9}]}
  ]
})";

// The counterpart with an order below zero. Here the orders are simply added to the base, -2
// giving 98 and 3 giving 103, so the lowest part ends up under the base and not on it.
constexpr const char* kNegativeModel = R"({
  "name": "Sunk",
  "components": [{"type": "QvModelRenderOnUI", "_RenderOrder": 100}],
  "children": [
    {"name": "A", "components": [{"type": "MeshRenderer", "sortingOrder": -2}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "sortingOrder": 3}]}
  ]
})";

// B is inactive so that the test can tell whether the order reaches hidden renderers as well.
constexpr const char* kSorted = R"({
  "name": "Sorted",
  "components": [{"type": "QvSortLayer", "_Order": 40}],
  "children": [{"name": "A", "components": [{"type": "MeshRenderer"}]},
               {"name": "B", "active": false, "components": [{"type": "MeshRenderer"}]}]
})";

// The sizes are chosen for easy sums: half of the 200 wide Bar is a clip 100 wide. Frames uses
// five cells of a 3 x 3 sheet, so its last frame falls in the middle of the sheet and not in a
// corner. Spark starts at scale 2, so a scale that was overwritten instead of multiplied would
// show.
constexpr const char* kCanvas = R"({
  "name": "Hud",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Root", "components": [{"type": "RectTransform", "sizeDelta": [800, 600]}],
     "children": [
       {"name": "Bar", "components": [
         {"type": "RectTransform", "sizeDelta": [200, 20]},
         {"type": "Image", "material": "FX/tint.mat"},
         {"type": "QvUIForProgressBar", "percent": 0.5, "_RootRT": "Root"}]},
       {"name": "Frames", "components": [
         {"type": "RectTransform", "sizeDelta": [64, 64]},
         {"type": "RawImage", "texture": "FX/sheet.png"},
         {"type": "QvUIRawImageFrameAniByUV", "_PlaySpeed": 24, "_FrameCount": 5, "_XUnitCount": 3,
          "_YUnitCount": 3, "_Loop": false}]},
       {"name": "Clipped", "components": [
         {"type": "RectTransform", "sizeDelta": [50, 50]},
         {"type": "Image"},
         {"type": "QvCanvasRendererClipRect", "m_rtClipRect": "Root", "_UpdateFrame": true}]},
       {"name": "Fx", "components": [{"type": "RectTransform"}, {"type": "QvResolutionAdapterForUIEffect"}],
        "children": [{"name": "Spark", "transform": {"localScale": [2, 2, 2]},
                      "components": [{"type": "MeshRenderer"}]}]}
     ]}
  ]
})";

// The package is built once for the suite and shared, while each test starts and finishes a client
// of its own. Assets are therefore common to the tests, and a new template has to be added to the
// list in SetUpTestSuite before load() can find it.
class EffectComponentsTest : public testing::Test {
 protected:
  // The paths here carry an assets/ prefix that the Lua side leaves out:
  // "assets/FX/Board.template" is loaded as "FX/Board.template". Materials and textures named
  // inside the templates follow the same rule.
  static void SetUpTestSuite() {
    package = new test::PackageFolder(test::TestClient::Pack({
        {"lua/Main.lua", kMain},
        {"assets/FX/sheet.png", test::Picture(64, 64)},
        {"assets/FX/tint.mat", kTint},
        {"assets/FX/plain.mat", kPlain},
        {"assets/FX/Board.template", kBoard},
        {"assets/FX/Sheets.template", kSheets},
        {"assets/FX/Glow.template", kModulate},
        {"assets/FX/Flash.template", kInstant},
        {"assets/FX/Spinners.template", kSpinners},
        {"assets/UI/Fade.template", kUIFade},
        {"assets/FX/Flipbook.template", kSheetTexture},
        {"assets/UI/Model.template", kModel},
        {"assets/UI/Sunk.template", kNegativeModel},
        {"assets/UI/Sorted.template", kSorted},
        {"assets/UI/Hud.template", kCanvas},
    }));
  }
  // Runs after the last test's TearDown has dropped its client, so the package outlives the
  // clients that were started on it.
  static void TearDownTestSuite() {
    delete package;
    package = nullptr;
  }
  void SetUp() override {
    // The client takes the shared package by dereferencing the static pointer, so SetUpTestSuite
    // must have filled it first.
    client = std::make_unique<test::TestClient>(*package, test::FileTree{});
    ASSERT_TRUE(client->Start());
    // The probe chunk gives back an empty error text only once Main.lua has defined nearVec, so
    // the loop steps the client until the helpers exist. Frames have thus already run when a test
    // body begins, and engine time does not start there at zero.
    ASSERT_TRUE(client->StepUntil([&] { return client->Lua("assert(nearVec)").empty(); }, 300))
        << "the scripts never started";
  }
  // GoogleTest calls this even when an assertion in SetUp failed, hence the check for a client
  // that was not created. Finish must come before the reset, because its exit code is part of what
  // is tested.
  void TearDown() override {
    if (client) {
      EXPECT_EQ(client->Finish(), 0);
    }
    client.reset();
  }
  // An empty result means that the chunk ran without an error, so a failing Lua assert appears
  // here with its message and the chunk's text. Names assigned without "local" are globals and
  // stay available to the later chunks of the same test. The ASSERT returns from this helper only,
  // and the test body continues.
  void Lua(std::string_view chunk) { ASSERT_EQ(client->Lua(chunk), "") << chunk; }
  // Expectations on scrolls, colour passes and spinners count a step as 0.02 s: 13 frames are 0.26
  // s, and 50 frames are one second.
  void Frames(int count) { ASSERT_TRUE(client->Step(count)); }

  // Static because GoogleTest's suite-level set-up runs without a fixture object; a raw pointer,
  // so that TearDownTestSuite decides when the package goes.
  static inline test::PackageFolder* package = nullptr;
  std::unique_ptr<test::TestClient> client;
};

TEST_F(EffectComponentsTest, ABillboardStandsUprightFacingTheCameraAndSharesItsBlockWithTheSheet) {
  // From (0, 10, -10) with a pitch of 45 degrees the camera looks at the origin, its forward being
  // about (0, -0.71, 0.71). Dropping y and normalising leaves (0, 0, 1), so type 2 must end at (0,
  // 0, -1) and type 6 at (0, 0, 1).
  Lua(R"(
    mainCamera(Engine.Vector3(0, 10, -10), Engine.Vector3(45, 0, 0))
    board = load("FX/Board.template")
    quad = renderer(board, "Quad")
    bill = board:GetComponent(QvBillboard)
    anim = child(board, "Quad"):GetComponent(QvUVAnimation)
  )");
  Frames(1);
  // The expected roll uses the engine's running time, not the time since the board was loaded: the
  // template's 10 degrees plus 30 per second, wrapped at 360. The block checks matter because two
  // components write to one renderer: if either put in a fresh block of its own, the other's tint
  // or cell would be lost.
  Lua(R"(
    local t = board.transform
    assert(nearVec(t.forward, 0, 0, -1, nil, 1e-4), "type 2 faces the camera horizontally: " .. fmtv(t.forward))
    local roll = (10 + 30 * Engine.Time.time) % 360
    assert(near(t.eulerAngles.z, roll, 1e-2), t.eulerAngles.z .. " against " .. roll)
    assert(near(t.eulerAngles.x, 0, 1e-3), "upright")
    local away = child(board, "Away").transform
    assert(nearVec(away.forward, 0, 0, 1, nil, 1e-4), "type 6 faces away: " .. fmtv(away.forward))

    local b = block(quad)
    local tint = b:GetColor("_TintColor")
    assert(tint.r == 1 and tint.g == 0 and tint.a == 1, "the tint is in the renderer's block")
    assert(nearVec(b:GetVector("_MainTex_ST"), 0.25, 0.25, 0, 0.75), "and so is the sheet's first cell")
    local kept = bill.mapMPB
    assert(#kept == 1 and kept[1].renderer == quad, #kept)
    assert(anim.mpb:GetColor("_TintColor").r == 1, "the animation writes the billboard's block")
  )");
  Frames(28);  // 0.54 s of frames played: frame 5
  // Frame 5 of a 4 x 4 sheet is column 1, row 1. Texture v grows upward while rows are counted
  // from the top, so the offset is 0.25 across and 1 - 2 * 0.25 = 0.5 up.
  Lua(R"(
    assert(nearVec(st(quad), 0.25, 0.25, 0.25, 0.5), "frame 5: column 1, second row from the top " .. fmtv(st(quad)))
    assert(block(quad):GetColor("_TintColor").r == 1, "still tinted")
  )");
  // Takes play well past the 1.6 s that 16 frames need at 10 a second, so a sheet that wrapped
  // instead of stopping would no longer show frame 15.
  Frames(60);
  // Restore removes the whole block, the sheet's cell included, and empties the map; RefreshColor
  // has to collect the renderers anew. The second camera looks along -x, so a type 2 board
  // following it must face +x. Its tag is cleared so that only the assignment to mainCamera can
  // make the board choose it.
  Lua(R"(
    assert(nearVec(st(quad), 0.25, 0.25, 0.75, 0), "frame 15 is held " .. fmtv(st(quad)))
    bill:Restore()
    assert(not quad:HasPropertyBlock() and #bill.mapMPB == 0, "restored")
    bill:RefreshColor()
    assert(block(quad):GetColor("_TintColor").r == 1 and #bill.mapMPB == 1, "a refresh builds the map again")
    local other = mainCamera(Engine.Vector3(10, 0, 0), Engine.Vector3(0, -90, 0))
    other.tag = ""
    bill.mainCamera = other:GetComponent(Engine.Camera)
    assert(bill.mainCamera == other:GetComponent(Engine.Camera), "set")
  )");
  Frames(1);
  // The block goes as a whole here too: destroying the animation also takes the billboard's tint
  // off the quad. The animation's own mpb must be emptied as well, which the last assert checks.
  Lua(R"(
    assert(nearVec(board.transform.forward, 1, 0, 0, nil, 1e-4), "a custom camera is followed " ..
           fmtv(board.transform.forward))
    anim:Destroy()
    assert(not quad:HasPropertyBlock(), "destroying the animation clears the block")
    assert(anim.mpb:HasProperty("_MainTex_ST") == false)
  )");
  Frames(1);
}

TEST_F(EffectComponentsTest, EveryBillboardTypeTurnsByItsRuleAndOneWithoutACameraRemovesItself) {
  // The listener holds this vector by reference, so it has to be removed before the vector goes
  // out of scope.
  std::vector<std::string> warnings;
  const int listener = engine::Log::AddListener([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Warning) warnings.emplace_back(record.text);
  });
  // Nothing has created a camera in this test yet, and that is what makes the billboard fail.
  // Warnings are switched on just around AddComponent, and the listener is removed before the next
  // frame, so the message must come from adding the component and not from a later update.
  Lua(R"(
    Logger.ENABLE_WARNING = true
    Engine.SceneObject("Lost"):AddComponent(QvBillboard)
    Logger.ENABLE_WARNING = false
  )");
  engine::Log::RemoveListener(listener);
  EXPECT_THAT(warnings, testing::Contains("Can not find camera, node: Lost"));
  Frames(1);
  // A yaw of 30 degrees gives the camera's forward three non-zero parts, about (0.35, -0.71,
  // 0.61), and the board stands off the camera's axis, so leaving out a different axis gives a
  // different direction. In the table the entry after [0] gets index 1. Types 0 to 3 face against
  // the view, 4 to 7 along it, 8 to 11 toward the camera's position and 12 to 15 away from it.
  Lua(R"(
    assert(Engine.SceneObject.Find("Lost"):GetComponent(QvBillboard) == nil, "removed itself")

    local eye = mainCamera(Engine.Vector3(0, 10, -10), Engine.Vector3(45, 30, 0)).transform
    local f, c, p = eye.forward, eye.position, Engine.Vector3(3, 0, 0)
    local V = Engine.Vector3
    local function toward(q) return q - p end
    -- The forward each type should end with, from the camera's forward f and position c.
    want = {
      [0] = -f, V(0, -f.y, -f.z), V(-f.x, 0, -f.z), V(-f.x, -f.y, 0),
      f, V(0, f.y, f.z), V(f.x, 0, f.z), V(f.x, f.y, 0),
      toward(c), toward(V(p.x, c.y, c.z)), toward(V(c.x, p.y, c.z)), toward(V(c.x, c.y, p.z)),
    }
    for i = 0, 3 do want[12 + i] = -want[8 + i] end
    boards = {}
    for i = 0, 15 do
      local object = Engine.SceneObject("Type" .. i)
      object.transform.position = p
      local board = object:AddComponent(QvBillboard)
      board._BillboardType = i
      boards[i] = object.transform
    end
  )");
  Frames(1);
  // The wanted vectors are not unit length: type 8 is (-3, 10, -10), for example. They are
  // normalised before being compared with a transform's forward.
  Lua(R"(
    for i = 0, 15 do
      local w, got = want[i].normalized, boards[i].forward
      assert(nearVec(got, w.x, w.y, w.z, nil, 1e-4), "type " .. i .. ": " .. fmtv(got) .. " against " .. fmtv(w))
    end
  )");
}

TEST_F(EffectComponentsTest, SheetsScrollsAndDelaysFollowTheirSettings) {
  // These checks run before any frame, so both the missing texture and the delay must take effect
  // while the template is being loaded. Note that late is the renderer, whereas untextured is the
  // animation component.
  Lua(R"(
    sheets = load("FX/Sheets.template")
    wide, noFrames, scroll, oneAxis, late = renderer(sheets, "Wide"), renderer(sheets, "NoFrames"),
      renderer(sheets, "Scroll"), renderer(sheets, "OneAxis"), renderer(sheets, "Late")
    untextured = child(sheets, "Untextured"):GetComponent(QvUVAnimation)
    assert(not untextured.enabled, "a material without a main texture switches the animation off")
    assert(not late.enabled, "a delayed animation hides its renderer")
  )");
  Frames(13);  // 0.24 s played
  // NoFrames asks for 3 x -2 cells, no frames and no rate. The width stays 1/3, the height counts
  // as one full cell, and a frame count of 0 still shows the first cell. After 13 frames the
  // scroll stands at -1 + 0.13 = -0.87.
  Lua(R"(
    assert(nearVec(st(wide), 0.25, 0.5, 0.5, 0.5), "frame 2: column 2, top row " .. fmtv(st(wide)))
    local v = st(noFrames)
    assert(nearVec(v, 1 / 3, 1, 0, 0), "counts below 1 count as 1, and the rate falls back: " .. fmtv(v))
    assert(near(st(scroll).z, -1 + 0.5 * 0.26, 1e-4), "the scroll runs from -1 " .. fmtv(st(scroll)))
  )");
  Frames(20);  // 0.64 s
  Lua(R"(
    assert(nearVec(st(wide), 0.25, 0.5, 0.5, 0), "frame 6: column 2, second row " .. fmtv(st(wide)))
  )");
  // Brings the total to 51 frames, or 1.02 s, just beyond the one second _Delay.
  Frames(18);  // 1.0 s
  Lua(R"(assert(late.enabled, "the delay is over"))");
  // From -1 to 1 at 0.5 a second takes 4 s, and the total is now 211 frames, or 4.22 s. That is
  // enough for Scroll to stop, while OneAxis, at 2 a second, has gone far beyond the point where a
  // two-axis scroll ends.
  Frames(160);  // past 4 s
  Lua(R"(
    assert(nearVec(st(scroll), 1, 1, 1, 0), "the scroll stops at 1 " .. fmtv(st(scroll)))
    assert(child(sheets, "OneAxis"):GetComponent(QvUVAnimation).enabled)
    assert(st(oneAxis).z > 4, "a one-axis scroll never ends " .. fmtv(st(oneAxis)))
  )");
}

TEST_F(EffectComponentsTest, AColourPassEndsOnItsLastColourAndRestartsOnEnable) {
  Lua(R"(
    glow = load("FX/Glow.template")
    fade = glow:GetComponent(QvColorModulate)
    lit = renderer(glow, "Lit")
  )");
  Frames(13);  // a quarter pass: the tint is halfway from white to black over the material's grey
  // After 0.26 s of a 0.5 s pass the straight curve gives 0.52, so the colour is 0.48, and times
  // the material's 0.5 the red is 0.24. Alpha stays 1 because both end colours and the material
  // have it at 1.
  Lua(R"(
    local c = block(lit):GetColor("_TintColor")
    assert(near(c.r, 0.5 * (1 - 0.26 / 0.5), 1e-3) and c.a == 1, c.r)
    assert(not renderer(glow, "Unlit"):HasPropertyBlock(), "a material without a tint is left alone")
  )");
  Frames(20);
  // Red must be exactly 0, so the progress has to be clamped at the end of the pass. Pause follows
  // the re-enabling within the same chunk, before a frame can run, which leaves the old black in
  // the block for the next check.
  Lua(R"(
    local c = block(lit):GetColor("_TintColor")
    assert(c.r == 0 and c.a == 1 and not fade.playing, "the pass ended on its last colour")
    glow:SetActive(false)
    glow:SetActive(true)
    assert(fade.playing, "enabling starts a new pass")
    fade:Pause()
  )");
  Frames(5);
  // Had the pass gone on during those five frames, red would have risen to about 0.4. The calls
  // after it run with no frame in between, so Restore must take the block away even straight after
  // a Play.
  Lua(R"(
    assert(block(lit):GetColor("_TintColor").r == 0, "paused")
    fade:Resume()
    fade:Stop()
    fade:Play(false)
    fade:Restore()
    assert(not lit:HasPropertyBlock(), "restored")
    flash = load("FX/Flash.template")
  )");
  Frames(2);
  // NaN is the one value that differs from itself, so c.r == c.r rules it out. The white end
  // colour times the material's grey gives 0.5, with alpha 1.
  Lua(R"(
    local c = block(renderer(flash, "Lit")):GetColor("_TintColor")
    assert(c.r == c.r and near(c.r, 0.5) and near(c.a, 1), "a pass of no time sits at its end, no NaN: " .. c.r)
  )");
}

TEST_F(EffectComponentsTest, AColourPassOnTheUIColoursItsGraphicsAndGivesTheirColoursBack) {
  Lua(R"(
    panel = load("UI/Fade.template")
    fade = child(panel, "Fade"):GetComponent(QvColorModulate)
    icon = child(panel, "Fade/Icon"):GetComponent(Engine.Image)
  )");
  Frames(13);  // 0.26 s of a 0.5 s pass: a little over half the end colour is taken away
  // The pass is 0.52 through and the end colour is 0.5, so 0.26 is subtracted from each channel:
  // green goes from 0.8 to 0.54. Icon's green differs from its other channels so that a colour set
  // outright, instead of taken away from its own, would fail.
  Lua(R"(
    local c = icon.color
    assert(near(c.r, 1 - 0.26, 1e-3) and near(c.g, 0.8 - 0.26, 1e-3) and near(c.a, 1 - 0.26, 1e-3),
           "the hidden graphic is coloured too: " .. c.r .. " " .. c.g .. " " .. c.a)
  )");
  Frames(20);
  // At the end the full 0.5 is gone, leaving green at 0.3. Restore must return the colour recorded
  // before the pass; adding up from a clamped or already faded colour would not be certain to give
  // 0.8 again.
  Lua(R"(
    local c = icon.color
    assert(near(c.r, 0.5) and near(c.g, 0.3) and near(c.a, 0.5) and not fade.playing, "held at the end")
    fade:Restore()
    c = icon.color
    assert(c.r == 1 and near(c.g, 0.8) and c.a == 1, "its own colour back")
  )");
}

TEST_F(EffectComponentsTest, SpinnersTurnAndOrbitAtTheirRate) {
  Lua(R"(spinners = load("FX/Spinners.template"))");
  Frames(1);
  // The poses are set after a first frame so that the 50 frames that follow start from known
  // values. Around is placed at x = 6, one unit from Pivot at x = 5, so its circle has a radius of
  // 1.
  Lua(R"(
    spin, orbit = child(spinners, "Spin").transform, child(spinners, "Orbit").transform
    spin.rotation = Engine.Quaternion.identity
    orbit.position = Engine.Vector3(1, 0, 0)
    around = child(spinners, "Around").transform
    around.position = Engine.Vector3(6, 0, 0)
  )");
  Frames(50);
  // Fifty frames at 90 degrees a second make a quarter turn about y, which carries +x to -z.
  // Around must therefore end one unit along -z from Pivot, at (5, 0, -1).
  Lua(R"(
    assert(near(spin.eulerAngles.y, 90, 1e-2), spin.eulerAngles.y)
    assert(nearVec(orbit.position, 0, 0, -1, nil, 1e-3), "+x goes to -z: " .. fmtv(orbit.position))
    assert(nearVec(around.position, 5, 0, -1, nil, 1e-3), "round its point: " .. fmtv(around.position))
  )");
}

TEST_F(EffectComponentsTest, AnAnimatedTextureStepsThroughItsSheetTopRowFirst) {
  Lua(R"(
    book = load("FX/Flipbook.template")
    seen = {}
  )");
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    // The index is worked out separately from the time since the scene was loaded, so the book
    // does not start at frame 0 when its template arrives. Index 5 is column 1, second row, hence
    // offset (0.25, 0). This component moves the material's own texture offset, not a property
    // block.
    Lua(R"(
      local index = math.floor(Engine.Time.timeSinceSceneLoad * 10) % 8
      local m = book:GetComponent(Engine.Renderer).material
      local offset, scale = m:GetTextureOffset("_MainTex"), m:GetTextureScale("_MainTex")
      assert(near(scale.x, 0.25) and near(scale.y, 0.5))
      local column, row = index % 4, math.floor(index / 4)
      assert(near(offset.x, 0.25 * column) and near(offset.y, 0.5 - 0.5 * row), index)
      seen[index] = true
    )");
  }
  // Sixty frames are 1.2 s, longer than one round. This makes sure that the loop's checks met
  // cells of both rows.
  Lua(R"(assert(seen[5] and seen[0], "frame 5 came round"))");
}

TEST_F(EffectComponentsTest, AModelOnTheUIKeepsItsOrderAndGetsItsLayersBack) {
  Lua(R"(
    model = load("UI/Model.template")
    onUI = model:GetComponent(QvModelRenderOnUI)
    parts = {renderer(model, "A"), renderer(model, "B"), renderer(model, "C")}
    onUI:SwitchRenderToUI(false)
  )");
  Frames(1);
  // The lowest order, 5, lands on the base and the gaps are kept, so B gets 102 even though it is
  // inactive. Setting renderOrder only marks a change, which isChange shows; the new orders are
  // checked after the next frame.
  Lua(R"(
    local ui = LayerMask.LayerNumber("UI")
    for i, want in ipairs({100, 102, 104}) do
      assert(parts[i].sortingOrder == want, i .. ": " .. parts[i].sortingOrder)
      assert(parts[i].sceneObject.layer == ui)
    end
    onUI.renderOrder = 200
    assert(onUI.isChange)
  )");
  Frames(1);
  Lua(R"(
    assert(parts[1].sortingOrder == 200 and parts[3].sortingOrder == 204, "re-based from the records")
    onUI:SwitchRenderToUI(true)
  )");
  Frames(1);
  // Switching twice must not overwrite the records with values from the first switch. If it did,
  // the reset would bring back orders around 200 and the "UI" layer instead of 5, 7, 9 and layers
  // 9 and 10.
  Lua(R"(
    assert(parts[1].sceneObject.layer == LayerMask.LayerNumber("UI2"), "moved on to the second UI layer")
    assert(parts[1].sortingOrder == 200 and parts[3].sortingOrder == 204, "still from the first records")
    onUI:ResetRenderFromUI()
    assert(parts[1].sortingOrder == 5 and parts[2].sortingOrder == 7 and parts[3].sortingOrder == 9)
    assert(parts[1].sceneObject.layer == 9 and parts[2].sceneObject.layer == 10, "layers from before the move")
    onUI.renderOrder = 300
  )");
  Frames(1);
  Lua(R"(
    assert(parts[1].sortingOrder == 5, "nothing after a reset until the next switch")
    sunk = load("UI/Sunk.template")
    sunk:GetComponent(QvModelRenderOnUI):SwitchRenderToUI(true)
  )");
  Frames(1);
  Lua(R"(
    local a, b = renderer(sunk, "A"), renderer(sunk, "B")
    assert(a.sortingOrder == 98 and b.sortingOrder == 103, a.sortingOrder .. " " .. b.sortingOrder)
    assert(a.sceneObject.layer == LayerMask.LayerNumber("UI2"))
    sorted = load("UI/Sorted.template")
  )");
  Frames(1);
  // The renderers are collected before Late is added, and RefreshOrder goes over that same
  // collection: A moves to 41 while the new renderer keeps its 0.
  Lua(R"(
    local a, b = renderer(sorted, "A"), renderer(sorted, "B")
    assert(a.sortingOrder == 40 and b.sortingOrder == 40, "inactive ones too")
    local late = Engine.SceneObject("Late")
    late.transform.parent = sorted.transform
    local added = late:AddComponent(Engine.MeshRenderer)
    local layer = sorted:GetComponent(QvSortLayer)
    layer._Order = 41
    layer:RefreshOrder()
    assert(a.sortingOrder == 41 and added.sortingOrder == 0, "renderers added later are not taken")
  )");
}

TEST_F(EffectComponentsTest, UIEffectsClipFollowTheBarAndEndTheirFramesOnce) {
  // Set before the template is loaded so that the effect adapter finds the 4:3 size. Against 16:9
  // the ratio is (4 / 3) / (16 / 9) = 0.75, which turns Spark's scale of 2 into 1.5.
  engine::Screen::SetSize(1024, 768);
  // The two callbacks add 1 and 10 to the same counter, so its value tells which of them ran and
  // how often. The uvRect is read before any frame: frame 0 must already be set, with y at 2/3
  // because the top row of three lies there.
  Lua(R"(
    local eye = Engine.SceneObject("UICamera"):AddComponent(Engine.Camera)
    eye.orthographic = true
    eye.transform.position = Engine.Vector3(0, 0, -100)
    hud = load("UI/Hud.template")
    bar = child(hud, "Root/Bar")
    progress = bar:GetComponent(QvUIForProgressBar)
    frames = child(hud, "Root/Frames")
    ends = 0
    local function again(arg)
      ends = ends + 1
      assert(arg == "first", tostring(arg))
      -- set from inside the end callback: it must survive
      frames:GetComponent(QvUIRawImageFrameAniByUV):SetEndCallback(function(next) ends = ends + 10 end, "second")
    end
    frames:GetComponent(QvUIRawImageFrameAniByUV):SetEndCallback(again, "first")
    local top = frames:GetComponent(Engine.RawImage).uvRect
    assert(near(top.x, 0) and near(top.y, 2 / 3) and near(top.width, 1 / 3), "frame 0 is the top-left cell")
  )");
  Frames(2);
  Lua(R"(
    local clip = bar:GetComponent(Engine.Image).material:GetVector("_ProgressBarClipRect")
    assert(near(clip.z - clip.x, 100, 1e-3) and near(clip.w - clip.y, 20, 1e-3), fmtv(clip))
    progress.percent = 0.25
  )");
  Frames(1);
  // A quarter of the 200 wide bar is 50. The left edge is stored in a global because the next
  // chunk compares it after the bar has moved while percent stays the same.
  Lua(R"(
    local clip = bar:GetComponent(Engine.Image).material:GetVector("_ProgressBarClipRect")
    assert(near(clip.z - clip.x, 50, 1e-3), fmtv(clip))
    before = clip.x
    bar.transform.localPosition = bar.transform.localPosition + Engine.Vector3(30, 0, 0)
  )");
  Frames(1);
  Lua(R"(
    local clip = bar:GetComponent(Engine.Image).material:GetVector("_ProgressBarClipRect")
    assert(clip.x > before + 1 and near(clip.z - clip.x, 50, 1e-3), "a moved bar is clipped where it is now")
    assert(child(hud, "Root/Clipped"):GetComponent(Engine.CanvasRenderer).hasClipRect)
    local spark = child(hud, "Root/Fx/Spark").transform.localScale
    assert(near(spark.x, 2 * 0.75, 1e-4), "a 4:3 screen shrinks effects to 0.75: " .. fmtv(spark))
  )");
  Frames(20);  // 0.375 s after enabling
  // Five frames at 24 a second last about 0.21 s, so the animation has ended by now. A count of 1
  // shows that the callback set inside the first one was not called for the same end. Frame 4 is
  // column 1, row 1, hence 1/3 on both axes.
  Lua(R"(
    local anim = frames:GetComponent(QvUIRawImageFrameAniByUV)
    assert(ends == 1 and not anim.playing, "ends once: " .. ends)
    local uv = frames:GetComponent(Engine.RawImage).uvRect
    assert(near(uv.x, 1 / 3) and near(uv.y, 1 / 3), "held on frame 4: column 1, middle row " .. fmtv(uv))
    anim:Play(false)
  )");
  Frames(20);
  // Eleven is 1 + 10: the second end ran the new callback once and did not run the first again.
  Lua(R"(assert(ends == 11, "the callback set inside the first one ran: " .. ends))");
  // The size is set through a static call and not on the client, so it is set again here instead
  // of leaving 1024 x 768 to whatever runs next.
  engine::Screen::SetSize(1334, 750);
}

TEST_F(EffectComponentsTest, ACoinFliesStraightThenHomesAndReportsOnce) {
  // The seed makes the launch direction repeatable. A call without a target must not report, and
  // the 100 it would add could not be missed in later counts. The distance to the target is 1,
  // which m_fRefMoveDist records, and a tilt of at most 60 degrees leaves y at cos 60 = 0.5 or
  // more.
  Lua(R"(
    Engine.Random.Seed(7)
    target = Engine.SceneObject("Chest").transform
    target.position = Engine.Vector3(1, 0, 0)
    coinObject = Engine.SceneObject("Coin")
    coin = coinObject:AddComponent(CoinEffect)
    hits = 0
    coin:Play(1, nil, function() hits = hits + 100 end)
    assert(coin.m_isStop, "no target, no flight")
    coin:Play(1, target, function() hits = hits + 1 end)
    assert(not coin.m_isStop and near(coin.m_keepFlyTs, 0.3, 1e-6) and near(coin.m_fRefMoveDist, 1, 1e-6))
    launch = coin.m_moveDir
    assert(launch.y > 0.49, "launched upward, tilted at most 60 degrees: " .. fmtv(launch))
    assert(nearVec(coin.transform.forward, launch.x, launch.y, launch.z, nil, 1e-4), "facing its way")
  )");
  Frames(6);
  // Six steps of 0.044 are 0.264, still under the 0.3 of straight flight, and the coin covers
  // 0.264 * 6 * 1.2 = about 1.9 units. The seventh step reaches 0.308, so homing begins there.
  Lua(R"(
    local d = coin.m_moveDir
    assert(nearVec(d, launch.x, launch.y, launch.z, nil, 1e-6), "six frames of 0.044 fly straight")
    local flown = (coin.transform.position - Engine.Vector3(0, 0, 0)).magnitude
    assert(near(flown, 6 * 0.044 * 6 * 1.2, 1e-3), flown)
  )");
  Frames(1);
  Lua(R"(
    local d = coin.m_moveDir
    assert(not nearVec(d, launch.x, launch.y, launch.z, nil, 1e-3), "the seventh frame homes in")
    assert(coin.m_realFactor > 0.05)
  )");
  Frames(60);
  // Arriving hides the coin's object, so it has to be made active again before another flight can
  // run.
  Lua(R"(
    assert(hits == 1 and coin.m_isStop, "arrived and reported once: " .. hits)
    assert(not coinObject.activeFlag, "and hidden")

    coinObject:SetActive(true)
    target.position = Engine.Vector3(30, 0, 0)
    coin:Play(1, target, function() hits = hits + 1 end)
  )");
  Frames(1);
  // The glide takes its target's height within Play itself, before a frame runs. The target is
  // then destroyed in mid-flight, and the report calls Reset on the same coin, so ending a flight
  // must cope with its state being changed from inside the callback.
  Lua(R"(
    assert(hits == 2 and coin.m_isStop, "a target 30 away ends on the first frame")
    coinObject:SetActive(true)
    coin.transform.position = Engine.Vector3(0, 0, 0)
    local doomed = Engine.SceneObject("Doomed")
    doomed.transform.position = Engine.Vector3(5, 2, 0)
    coin:Play(2, doomed.transform, function() hits = hits + 1; coin:Reset() end)
    assert(near(coin.transform.position.y, 2), "a glide flies at its target's height")
    Engine.Object.Destroy(doomed)
  )");
  Frames(2);
  // Close is near enough for the flight to end on the next frame, and its report starts a new one
  // toward Far. For that to last, the stopping and hiding must be done before the report is
  // called; done afterwards, they would end the new flight.
  Lua(R"(
    assert(hits == 3, "a lost target ends the flight, reported once: " .. hits)
    assert(nearVec(coin.transform.position, CoinEffect.INIT_POS.x, CoinEffect.INIT_POS.y, 0), "parked by the reset")
    coin:InitCoinCopyFllow()
    coin:InitWorldBossFllow()
    coin:OnCoinCopyFllow()
    assert(hits == 3, "a coin without target ends without a report")

    coinObject:SetActive(true)
    coin.transform.position = Engine.Vector3(0, 0, 0)
    local close = Engine.SceneObject("Close")
    close.transform.position = Engine.Vector3(0.2, 0, 0)
    local far = Engine.SceneObject("Far").transform
    far.position = Engine.Vector3(3, 0, 0)
    coin:Play(2, close.transform, function()
      hits = hits + 1
      coin:Play(2, far, function() hits = hits + 1 end)
    end)
  )");
  Frames(1);
  Lua(R"(
    assert(hits == 4 and not coin.m_isStop and coinObject.activeFlag, "a report may launch the coin again")
  )");
  // Long enough for the glide to Far, 3 units along x. A fifth hit and no more shows that the
  // outer report was not kept and called again.
  Frames(150);
  Lua(R"(assert(hits == 5 and coin.m_isStop, "and the new flight reports in its turn: " .. hits))");
}

}  // namespace
}  // namespace ormo::render
