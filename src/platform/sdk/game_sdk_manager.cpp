/*
 * Makes the single GameSdkManager on first use, which finds or creates the app object and its
 * AndroidSdk component.
 */
#include "platform/sdk/game_sdk_manager.h"

#include <memory>

#include "engine/base/global.h"
#include "engine/device/host_messages.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"

namespace ormo::platform {

struct GameSdkManagerSlot {
  std::unique_ptr<GameSdkManager> instance;
  // As the class's friend this struct can reach the private constructor; std::make_unique could
  // not.
  static GameSdkManager* Make() { return new GameSdkManager(); }
};

namespace {

Global<GameSdkManagerSlot> slot;

}  // namespace

GameSdkManager& GameSdkManager::Instance() {
  GameSdkManagerSlot& s = *slot;
  if (!s.instance) s.instance.reset(GameSdkManagerSlot::Make());
  return *s.instance;
}

GameSdkManager::GameSdkManager() {
  engine::SceneObject* app = engine::SceneObject::Find(engine::HostMessages::kAppObject);
  if (!app) {
    app = engine::SceneObject::Create(engine::HostMessages::kAppObject);
    engine::SurviveSceneLoads(app);
  }
  AndroidSdk* sdk = app->GetComponent<AndroidSdk>();
  // A component already on the object is reused, so handlers stored in it stay in use.
  sdk_ = sdk ? sdk : app->AddComponent<AndroidSdk>();
}

ISdkBase& GameSdkManager::sdk() const { return *sdk_; }

}  // namespace ormo::platform
