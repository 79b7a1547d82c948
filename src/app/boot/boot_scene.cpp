/*
 * Builds two object trees in code and describes a third as JSON text. AddSplash and AddUi hang
 * their nodes under the boot object they are given, through Node, which creates an object, parents
 * it and returns it for components to be added. RegisterLoadingScene builds nothing at once: it
 * gives the scene manager a source that parses the text when the scene is asked for. The two
 * splashes differ, as the one in the JSON has no progress bar or button.
 */
#include "app/boot/boot_scene.h"

#include "app/boot/splash.h"
#include "core/world/base_predefine.h"
#include "core/world/layer_mask.h"
#include "engine/data/json.h"
#include "engine/describe/describe.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ormo::app {
namespace {

// The classes that the "Loading" scene's content names.
const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<engine::Canvas>()),
                          engine::ClassInfo::Register(engine::ClassOf<engine::CanvasScaler>()),
                          engine::ClassInfo::Register(engine::ClassOf<engine::RawImage>()), true);

// A component type added to this text also needs its class registered in kRegistered above.
constexpr const char* kLoadingContent = R"({"objects": [{
  "name": "Main Object",
  "children": [{
    "name": "Splash", "active": false,
    "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
    "children": [{"name": "RawImage", "components": [{"type": "RawImage"}]}]
  }]
}]})";

// The progress bar's and the button's size, in design pixels, and the bar's distance from the bottom.
constexpr Vector2 kBarSize{900, 16};
constexpr float kBarInset = 60;
constexpr Vector2 kButtonSize{240, 80};
constexpr Color kBarColor{0.95f, 0.78f, 0.35f, 1};
constexpr Color kButtonColor{0.85f, 0.3f, 0.25f, 1};
// The UI camera draws after the scene's cameras, an orthographic box this deep on either side of it.
constexpr float kUiCameraDepth = 10;
constexpr float kUiCameraReach = 1000;

// The content above refers to no assets, so the lookup that FromContent requires has nothing to
// find.
engine::Object* NoAssets(std::string_view, const engine::ClassInfo&) { return nullptr; }

engine::SceneObject& Node(const char* name, engine::SceneObject& parent) {
  engine::SceneObject* node = engine::SceneObject::Create(name);
  node->transform().SetParent(&parent.transform(), false);
  return *node;
}

}  // namespace

void BootScene::AddSplash(engine::SceneObject& boot) {
  (void)kRegistered;
  engine::SceneObject& splash = Node("Splash", boot);
  // The splash is switched off before its canvas and children are added, so the whole tree is put
  // together under an inactive object.
  splash.SetActive(false);
  splash.AddComponent<engine::Canvas>();

  auto* picture = Node("RawImage", splash).AddComponent<engine::RawImage>();
  Splash::Lay(splash, *picture);

  engine::SceneObject& barNode = Node("ProgressBar", splash);
  auto* bar = barNode.AddComponent<engine::UIImage>();
  bar->SetType(engine::UIImage::Type::Filled);
  bar->SetFillMethod(engine::FillMethod::Horizontal);
  // A filled image shows only the given fraction of its width, so the bar starts empty; at 0.5 it
  // would show 450 of its 900 pixels.
  bar->SetFillAmount(0);
  bar->SetColor(kBarColor);
  bar->SetPointerTarget(false);
  engine::RectTransform& barRect = bar->rectTransform();
  // Both anchors sit on one point, the middle of the bottom edge, so the size delta is the bar's
  // full size and does not stretch with the parent.
  barRect.SetAnchorMin({0.5f, 0});
  barRect.SetAnchorMax({0.5f, 0});
  barRect.SetSizeDelta(kBarSize);
  barRect.SetAnchoredPosition({0, kBarInset});

  engine::SceneObject& buttonNode = Node("BtnFix", splash);
  auto* face = buttonNode.AddComponent<engine::UIImage>();
  face->SetColor(kButtonColor);
  face->rectTransform().SetSizeDelta(kButtonSize);
  // The button tints or swaps the graphic it is given, so the face must exist first.
  buttonNode.AddComponent<engine::Button>()->SetTargetGraphic(face);
}

void BootScene::AddUi(engine::SceneObject& boot) {
  engine::SceneObject& eye = Node("UICamera", boot);
  eye.SetLayer(core::LayerMask::LayerNumber("UI"));
  auto* camera = eye.AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::Depth;
  // The mask holds one bit per layer, not the layer's number: layer 5, for example, would give 32.
  camera->cullingMask = 1 << core::LayerMask::LayerNumber("UI");
  camera->depth = kUiCameraDepth;
  camera->orthographic = true;
  // Orthographic size is half the visible height, so one world unit matches one design pixel: a
  // design height of 720 would give 360.
  camera->orthographicSize = static_cast<float>(core::BASE_PREDEFINE::REF_DESIGN_HEIGHT()) * 0.5f;
  camera->nearClipPlane = -kUiCameraReach;
  camera->farClipPlane = kUiCameraReach;

  engine::SceneObject& root = Node("UIRoot", boot);
  root.SetLayer(core::LayerMask::LayerNumber("UI"));
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  auto* scaler = root.AddComponent<engine::CanvasScaler>();
  scaler->scaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->designResolution = {static_cast<float>(core::BASE_PREDEFINE::REF_DESIGN_WIDTH()),
                              static_cast<float>(core::BASE_PREDEFINE::REF_DESIGN_HEIGHT())};
  Splash::FitToScreen(*scaler);
}

void BootScene::RegisterLoadingScene() {
  // The content is made when first asked for, and again when a new world has dropped the old one.
  engine::SceneManager::AddSource(
      [cached = engine::Handle<engine::SceneAsset>()](std::string_view name) mutable -> engine::SceneAsset* {
        // Null for other names leaves them to be resolved elsewhere.
        if (name != kLoadingScene) return nullptr;
        // The handle is kept in the closure, which is why the lambda is mutable. Registering twice
        // would add a second source with its own cached scene.
        if (!cached) {
          engine::SceneAsset* scene =
              engine::SceneAsset::FromContent(kLoadingScene, Json::parse(kLoadingContent), NoAssets);
          scene->SetKept(true);
          cached = scene;
        }
        return cached.get();
      });
}

}  // namespace ormo::app
