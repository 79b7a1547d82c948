// The image loaders as the game's scripts use them, in a running client: item icons packed into the shared
// atlas and counted by the elements that show them, requests merged, withdrawn and answered at once, raw
// images shown from an atlas cell and then from a texture of their own, and template loaders that take one
// answer however often they were asked.
#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/device/application.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/loader_helper.h"
#include "tests/support/packed_game.h"
#include "tests/support/test_client.h"
#include "ui/atlas/dynamic_atlas_manager.h"

namespace ormo::app {
namespace {

constexpr const char* kItems = "UI/Texture/Icon/Item/";

// The names are Lua globals, so the later chunks of a test still find element, item and ATLAS.
// element makes an object with one component, an Image unless another kind is given, under the
// canvas.
constexpr const char* kScreen = R"(
  root = Engine.SceneObject("UIRoot")
  root:AddComponent(Engine.Canvas)
  function element(name, kind)
    local object = Engine.SceneObject(name)
    local made = object:AddComponent(kind or Engine.Image)
    object.transform:SetParent(root.transform, false)
    return made
  end
  P = PublicFunction
  item = function(name) return "UI/Texture/Icon/Item/" .. name .. ".png" end
  ATLAS = "DynamicAtlas rgb 1024 -- 1024"
)";

// Icon starts at 40 x 40 and asks for the native size of its 8 x 8 picture. Raw names a picture
// from the icon folder.
constexpr const char* kCell = R"({
  "name": "Cell",
  "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}],
  "children": [
    {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"},
                                    {"type": "ImageTemplateLoader", "assetPath": "UI/Other/t2.png",
                                     "setNativeSize": true}]},
    {"name": "Raw", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "RawImage"},
                                   {"type": "RawImageTemplateLoader", "assetPath": "UI/Texture/Icon/Item/b.png"}]},
    {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [200, 20]},
                                   {"type": "FilledSlicedImage", "imageType": 1, "fillAmount": 0.5},
                                   {"type": "UIFocus", "isFocus": true}]},
    {"name": "Bg", "components": [{"type": "RectTransform"}, {"type": "BgAutoScale", "imgWidth": 2000,
                                                               "imgHeight": 1200}]}
  ]
})";

class ImageLoaderProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added before the client exists, so errors logged while it boots are kept too. Records may
    // come from another thread, hence the lock.
    listener = engine::Log::AddListener([this](const engine::LogRecord& record) {
      std::lock_guard lock(mutex);
      if (record.level == engine::LogLevel::Error) errors.emplace_back(record.text);
    });
    // The pictures differ in what decides where they show: a to d are 80 x 80 icons that go into
    // the atlas, small is 64 x 64, sheet is marked as packed, and the UI/Common and UI/Other
    // pictures lie outside the icon folder.
    client = std::make_unique<test::TestClient>(test::FileTree{
        {"lua/Main.lua", "print('ready')"},
        {std::string("assets/") + kItems + "a.png", test::Picture(80, 80)},
        {std::string("assets/") + kItems + "b.png", test::Picture(80, 80)},
        {std::string("assets/") + kItems + "c.png", test::Picture(80, 80)},
        {std::string("assets/") + kItems + "d.png", test::Picture(80, 80)},
        {std::string("assets/") + kItems + "small.png", test::Picture(64, 64)},
        {std::string("assets/") + kItems + "sheet.png", test::Picture(80, 80)},
        {std::string("assets/") + kItems + "sheet.png.json", R"({"packed": true})"},
        {"assets/UI/Common/bg.png", test::Picture(4, 2)},
        {"assets/UI/Other/t1.png", test::Picture(8, 8)},
        {"assets/UI/Other/t2.png", test::Picture(8, 8)},
        {"assets/UI/Bag/Cell.template", kCell},
    });
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->StepUntil([] { return engine::Application::scriptsStarted(); }, 200));
    // Lua answers an empty string on success and the error text otherwise.
    ASSERT_EQ(client->Lua(kScreen), "");
  }
  void TearDown() override {
    // The listener outlives the client, so errors logged while it shuts down are still collected,
    // and it is removed before the fixture it points to is gone.
    if (client) client->Finish();
    client.reset();
    engine::Log::RemoveListener(listener);
  }
  // Steps frames until the Lua condition holds or the frames run out. A condition that raises an
  // error, such as indexing a texture that is still nil, counts as not yet true.
  bool Until(const std::string& condition, int frames = 300) {
    return client->StepUntil([&] { return client->Lua("assert(" + condition + ")") == ""; }, frames);
  }
  bool Logged(const std::string& text) {
    std::lock_guard lock(mutex);
    for (const std::string& error : errors)
      if (error.find(text) != std::string::npos) return true;
    return false;
  }
  // Null until the icon has been copied into the atlas, and for pictures that never go there.
  static std::shared_ptr<ui::SpriteData> Cell(const std::string& name) {
    return ui::DynamicAtlasManager::Instance().Cached(kItems + name + ".png");
  }
  // Tells a missing cell, -1, from a cell that is in the atlas but held by nobody, 0.
  static int Count(const std::string& name) {
    const std::shared_ptr<ui::SpriteData> cell = Cell(name);
    return cell ? cell->refCount->GetRefCount() : -1;
  }

  std::unique_ptr<test::TestClient> client;
  int listener = 0;
  std::mutex mutex;
  std::vector<std::string> errors;
};

TEST_F(ImageLoaderProgram, IconsShareOneLoadAndOneCellAndAreCountedWhileShown) {
  ASSERT_EQ(client->Lua(R"(
    a1, a2, b1, x, y = element("a1"), element("a2"), element("b1"), element("x"), element("y")
    P.SetSprite(a1.sceneObject, item("a"))
    P.SetSprite(a2.sceneObject, item("a"))
    assert(a1.canvasRenderer:GetAlpha() == 0, "hidden while loading")
    -- Asked for b, then at once for c: only c is shown.
    P.SetSprite(b1.sceneObject, item("b"))
    P.SetSprite(b1.sceneObject, item("c"))
    -- Every waiter of d withdrawn, then d asked for again: the running load serves it.
    P.SetSprite(x.sceneObject, item("d"))
    P.SetSprite(x.sceneObject, nil)
    P.SetSprite(y.sceneObject, item("d"))
  )"),
            "");
  // No frame has been stepped since the requests, so the loads are still pending. The cache sees
  // one waiter for a path however many elements asked, because the requests are merged before they
  // reach it.
  auto& cache = resources::AssetManager::Instance();
  EXPECT_EQ(cache.WaitingCount(std::string(kItems) + "a.png"), 1u) << "two elements, one load";
  EXPECT_EQ(cache.WaitingCount(std::string(kItems) + "d.png"), 1u) << "a withdrawn path is still loading";

  ASSERT_TRUE(Until("a1.sprite and a2.sprite and b1.sprite and y.sprite"));
  ASSERT_EQ(client->Lua(R"(
    assert(a1.sprite == a2.sprite and a1.sprite.texture.name == ATLAS)
    assert(a1.canvasRenderer:GetAlpha() == 1)
    local r = a1.sprite.rect
    assert(r.width == 78 and r.height == 78, "the inner area of the cell")
    assert(b1.sprite.texture.name == ATLAS and b1.sprite ~= a1.sprite)
    assert(x.sprite == nil)
  )"),
            "");
  // a is held by a1 and a2, c by b1 and d by y. b's cell exists, so its count is 0 and not -1:
  // withdrawing a request does not stop a load that is running.
  EXPECT_EQ(Count("a"), 2);
  EXPECT_EQ(Count("b"), 0) << "the withdrawn icon was copied but is held by nobody";
  EXPECT_EQ(Count("c"), 1);
  EXPECT_EQ(Count("d"), 1);

  // A copied icon is answered before the call returns, never hidden.
  ASSERT_EQ(client->Lua(R"(
    a3 = element("a3")
    P.SetSprite(a3.sceneObject, item("a"))
    assert(a3.sprite == a1.sprite and a3.canvasRenderer:GetAlpha() == 1)
  )"),
            "");
  EXPECT_EQ(Count("a"), 3);

  // Disabled, the image gives its count back and its sprite up; enabled, it shows the icon again.
  ASSERT_EQ(client->Lua("a1.sceneObject:SetActive(false) assert(a1.sprite == nil)"), "");
  EXPECT_EQ(Count("a"), 2);
  ASSERT_EQ(client->Lua("a1.sceneObject:SetActive(true) assert(a1.sprite == a2.sprite)"), "");
  EXPECT_EQ(Count("a"), 3);

  // Destroyed elements and other paths give their counts back.
  ASSERT_EQ(
      client->Lua("Engine.Object.DestroyImmediate(a2.sceneObject) P.SetSprite(a3.sceneObject, item('c'))"),
      "");
  // Of the three holders of a, a2 is destroyed and a3 moves to c, which leaves a1: 3 - 1 - 1 = 1.
  // c is held by b1 and now a3.
  EXPECT_EQ(Count("a"), 1);
  EXPECT_EQ(Count("c"), 2);
}

TEST_F(ImageLoaderProgram, ImagesThatAreNoIconsShowFromTheirOwnTexture) {
  ASSERT_EQ(client->Lua(R"(
    small, sheet, bg, missing = element("small"), element("sheet"), element("bg"), element("missing")
    P.SetSprite(small.sceneObject, item("small"))
    P.SetSprite(sheet.sceneObject, item("sheet"))
    P.SetSprite(bg.sceneObject, "UI/Common/bg.png")
    P.SetSprite(missing.sceneObject, item("none"))
  )"),
            "");
  // missing is not waited for here because it never gets a sprite; the atlas manager's loading
  // flag marks its end further down.
  ASSERT_TRUE(Until("small.sprite and sheet.sprite and bg.sprite"));
  ASSERT_EQ(client->Lua(R"(
    assert(small.sprite.texture.name == "small")
    assert(sheet.sprite.texture.name == "sheet", "a packed sprite stays on its sheet")
    assert(bg.sprite.texture.name == "bg")
  )"),
            "");
  EXPECT_EQ(Cell("small"), nullptr);
  EXPECT_EQ(Cell("sheet"), nullptr);
  ASSERT_TRUE(client->StepUntil(
      [&] { return !ui::DynamicAtlasManager::Instance().IsLoading(std::string(kItems) + "none.png"); }, 300));
  EXPECT_EQ(client->Lua("assert(missing.sprite == nil and missing.canvasRenderer:GetAlpha() == 0)"), "");
  EXPECT_TRUE(Logged(std::string("[ImageLoader]缺少资源 路径：") + kItems + "none.png"));
  // The same path again does nothing, even after the failure.
  ASSERT_EQ(client->Lua("P.SetSprite(missing.sceneObject, item('none'))"), "");
  // Read before a frame is stepped, so a load started by the repeated request would still be seen.
  EXPECT_FALSE(ui::DynamicAtlasManager::Instance().IsLoading(std::string(kItems) + "none.png"));
}

TEST_F(ImageLoaderProgram, RawImagesShowAnAtlasCellAndThenAWholeTexture) {
  // The SetTexture on holder is meant to fail, since holder has an Image and no RawImage. Its
  // SetSprite brings icon a into the atlas for the raw images below.
  ASSERT_EQ(client->Lua(R"(
    holder = element("holder")
    P.SetSprite(holder.sceneObject, item("a"))
    raw = element("raw", Engine.RawImage)
    raw.transform.sizeDelta = Engine.Vector2(100, 100)
    P.SetTexture(holder.sceneObject, item("a"))
  )"),
            "");
  EXPECT_TRUE(Logged("Don't have Component RawImage"));
  ASSERT_TRUE(Until("holder.sprite"));
  // uvRect is the cell's pixel rect divided by the atlas side: a width of 78 gives 78 / 1024,
  // about 0.076. The raw image also shrinks from 100 x 100 to the cell's 78 x 78.
  ASSERT_EQ(client->Lua(R"(
    P.SetTexture(raw.sceneObject, item("a"))
    assert(raw.texture.name == ATLAS, "an icon in the atlas shows at once")
    local uv, r = raw.uvRect, holder.sprite.rect
    local near = function(a, b) return math.abs(a - b) < 1e-6 end
    assert(near(uv.x, r.x / 1024) and near(uv.y, r.y / 1024) and near(uv.width, 78 / 1024))
    local size = raw.transform.sizeDelta
    assert(size.x == 78 and size.y == 78)
    P.SetTexture(raw.sceneObject, "UI/Common/bg.png")
    -- Away from the middle, an icon stays where its image stands, its lower left corner on the image's;
    -- a picture that loads as a sprite fills its image where it stands.
    icon = element("icon", Engine.RawImage)
    icon.transform.sizeDelta = Engine.Vector2(80, 80)
    icon.transform.anchoredPosition = Engine.Vector2(-200, -100)
    P.SetTexture(icon.sceneObject, item("a"))
    banner = element("banner", Engine.RawImage)
    banner.transform.sizeDelta = Engine.Vector2(200, 60)
    banner.transform.anchoredPosition = Engine.Vector2(150, 120)
    P.SetTexture(banner.sceneObject, item("sheet"))
  )"),
            "");
  ASSERT_TRUE(Until("banner.texture and banner.texture.name == 'sheet'"));
  // The icon was 80 x 80 around (-200, -100), so its lower left corner is at (-240, -140). Keeping
  // that corner, a 78 x 78 image has its middle 39 further on, at (-201, -101). The banner takes
  // neither the picture's 80 x 80 size nor a new place.
  EXPECT_EQ(client->Lua(R"(
    local at, size = icon.transform.anchoredPosition, icon.transform.sizeDelta
    assert(at.x == -201 and at.y == -101 and size.x == 78 and size.y == 78, at.x .. " " .. at.y .. " " .. size.x)
    at, size = banner.transform.anchoredPosition, banner.transform.sizeDelta
    assert(at.x == 150 and at.y == 120 and size.x == 200 and size.y == 60, at.x .. " " .. at.y .. " " .. size.x)
    local uv = banner.uvRect
    assert(uv.x == 0 and uv.y == 0 and uv.width == 1 and uv.height == 1)
  )"),
            "");
  EXPECT_EQ(Count("a"), 2) << "the raw image gave its cell back; the icon holds it";
  ASSERT_TRUE(Until("raw.texture.name == 'bg'"));
  // uvRect has to go back to the full range when the atlas cell is left; with the old one, only a
  // slice of 78 / 1024 of the picture's width would show.
  EXPECT_EQ(client->Lua(R"(
    local uv = raw.uvRect
    assert(uv.x == 0 and uv.y == 0 and uv.width == 1 and uv.height == 1, "the whole texture shows")
  )"),
            "");
}

TEST_F(ImageLoaderProgram, ATemplateLoaderTakesOneAnswerForAPathAskedForTwice) {
  // Three requests are made before any frame runs: t1, t2 and t1 again. The last path wins, and
  // t2's answer must not replace it whenever it comes.
  ASSERT_EQ(client->Lua(R"(
    t = element("t")
    t.sceneObject:AddComponent(ImageTemplateLoader)
    P.SetTemplateSprite(t.sceneObject, "UI/Other/t1.png")
    P.SetTemplateSprite(t.sceneObject, "UI/Other/t2.png")
    P.SetTemplateSprite(t.sceneObject, "UI/Other/t1.png")
    assert(t.canvasRenderer:GetAlpha() == 0)
    P.SetTemplateSprite(nil, "UI/Other/t1.png")
  )"),
            "");
  EXPECT_TRUE(Logged("SetTemplateSprite can't find ob"));
  ASSERT_TRUE(Until("t.sprite"));
  // More frames give a late answer, of t2 or the second t1, the chance to arrive before the image
  // and the count are checked.
  client->Step(5);
  ASSERT_EQ(client->Lua("assert(t.sprite.texture.name == 't1' and t.canvasRenderer:GetAlpha() == 1)"), "");
  std::shared_ptr<resources::AssetRefBase> counter;
  const std::string bundle = resources::LoaderHelper::GetAssetABName("UI/Other/t1.png").value_or("");
  ASSERT_TRUE(resources::AssetManager::Instance().GetAssetRef(bundle, counter)) << bundle;
  // The count goes from 3 while shown to 2 once the path is given up. A loader that retained once
  // for each request for t1 would give back 2 or leave one behind.
  const int shown = counter->GetRefCount();
  // Giving the path up releases exactly what showing it retained, and the image stays.
  ASSERT_EQ(client->Lua("P.SetTemplateSprite(t.sceneObject, nil) assert(t.sprite.texture.name == 't1')"), "");
  const int released = counter->GetRefCount();
  EXPECT_EQ(shown - released, 1);
  ASSERT_EQ(client->Lua("P.SetTemplateSprite(t.sceneObject, nil)"), "");
  EXPECT_EQ(counter->GetRefCount(), released);
  // Each of the two answers took one count of the cache itself; the loader holds none now.
  EXPECT_EQ(released, 2);
}

TEST_F(ImageLoaderProgram, TemplatesBringTheirLoadersAndComponentsWithTheirSettings) {
  // LoadTemplate returns the object at once, so its components can be looked up in the same chunk,
  // while the pictures its loaders name are waited for afterwards.
  ASSERT_EQ(client->Lua(R"(
    cell = ResourceManager.Instance:LoadTemplate("UI/Bag/Cell.template")
    cell.transform:SetParent(root.transform, false)
    local function find(path, class) return cell.transform:Find(path).sceneObject:GetComponent(class) end
    icon, raw = find("Icon", Engine.Image), find("Raw", Engine.RawImage)
    bar, bg = find("Bar", FilledSlicedImage), find("Bg", BgAutoScale)
  )"),
            "");
  ASSERT_TRUE(Until("icon.sprite and raw.texture"));
  // The template's settings show in the results: Icon went from 40 x 40 to 8 x 8, imageType 1
  // reads back as Sliced, and Bg is 2000 wide from its imgWidth.
  EXPECT_EQ(client->Lua(R"(
    assert(icon.sprite.texture.name == "t2")
    local size = icon.transform.sizeDelta
    assert(size.x == 8 and size.y == 8, "sized to the picture")
    assert(raw.texture.name == "b", "template loaders never use the atlas")
    assert(bar.fillAmount == 0.5 and bar.type == Engine.Image.Type.Sliced)
    assert(bg.imgWidth == 2000 and bg.sceneObject.transform.sizeDelta.x == 2000)
  )"),
            "");
  // b lies in the icon folder and is 80 x 80, so SetSprite would have given it a cell; the
  // template loader made none.
  EXPECT_EQ(Cell("b"), nullptr);
}

}  // namespace
}  // namespace ormo::app
