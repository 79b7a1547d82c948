#include "app/boot/boot_scene.h"

#include "app/boot/splash.h"
#include "engine/data/json.h"
#include "engine/object/handle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

namespace ormo::app {
namespace {

constexpr const char* kLoadingContent = R"({"objects": [{
  "name": "Main Object",
  "children": [{"name": "Splash", "active": false, "children": [{"name": "RawImage"}]}]
}]})";

engine::Object* NoAssets(std::string_view, const engine::ClassInfo&) { return nullptr; }

engine::SceneObject& Node(const char* name, engine::SceneObject& parent) {
  engine::SceneObject* node = engine::SceneObject::Create(name);
  node->transform().SetParent(&parent.transform(), false);
  return *node;
}

}  // namespace

void BootScene::AddSplash(engine::SceneObject& boot) {
  engine::SceneObject& splash = Node("Splash", boot);
  splash.SetActive(false);
  Node("RawImage", splash);
  Node("ProgressBar", splash);
  Node("BtnFix", splash);
}

void BootScene::RegisterLoadingScene() {
  // The content is made when first asked for, and again when a new world has dropped the old one.
  engine::SceneManager::AddSource(
      [cached = engine::Handle<engine::SceneAsset>()](std::string_view name) mutable -> engine::SceneAsset* {
        if (name != kLoadingScene) return nullptr;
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
