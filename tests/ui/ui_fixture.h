// Shared by the UI toolkit's tests: a world with an app host for routines, an event system and a canvas over
// a 1334 x 750 screen, frames stepped by hand, touches injected, and a way to add UI nodes.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "core/host/app_host.h"
#include "engine/base/global.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui::test {

// The app object's stand-in: hosts routines, has no UI cameras.
class TestHost : public core::AppHost {
 public:
  TestHost() : host_(engine::SceneObject::Create("App")->AddComponent<engine::UIComponent>()) {}
  engine::Component& RoutineHost() override { return *host_; }
  engine::Camera* UICamera() override { return nullptr; }
  engine::Camera* UICamera2() override { return nullptr; }
  bool IsInitialised() const override { return true; }
  void ReStartScript(bool) override {}
  void QuitLua() override {}

 private:
  engine::Component* host_;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1334, 750);
    host = std::make_unique<TestHost>();
    core::AppHost::Set(host.get());
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->sceneObject().AddComponent<engine::UIRaycaster>();
  }
  void TearDown() override {
    core::AppHost::Set(nullptr);
    host.reset();
    engine::World::Clear();
    ResetGlobals();
  }

  static void Frame(double seconds = 0.02) { engine::World::RunFrame(seconds); }
  static void Frames(int count, double seconds = 0.02) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
  static void Touch(engine::TouchPhase phase, Vector2 at, int finger = 0) {
    engine::Input::InjectTouch(finger, phase, at);
    Frame();
  }
  // A press and a release at one point, a frame each.
  static void Tap(Vector2 at) {
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Ended, at);
  }

  // A node of kind T under `parent` (the canvas when null), centred at `at` (from the parent's centre).
  template <class T>
  T* Add(const std::string& name, Vector2 at = Vector2(0), Vector2 size = Vector2(100, 100),
         engine::Component* parent = nullptr) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    T* made = object->AddComponent<T>();
    auto& rect = static_cast<engine::RectTransform&>(object->transform());
    rect.SetParent(&(parent ? parent : canvas)->transform(), false);
    rect.SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, at, size, {0.5f, 0.5f});
    return made;
  }

  std::unique_ptr<TestHost> host;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ormo::ui::test
