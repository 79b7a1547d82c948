// What the rendering tests share: a world torn down with the globals after each test, a scene camera
// tagged as the main one, and a device of a chosen shader level.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/global.h"
#include "engine/device/system_info.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::render {

class RenderTest : public testing::Test {
 protected:
  void SetUp() override { SetShaderLevel(45); }
  void TearDown() override {
    engine::Camera::SetWindow(nullptr);
    engine::World::Clear();
    ResetGlobals();
  }
  static void SetShaderLevel(int level) {
    engine::DeviceFacts facts = engine::SystemInfo::facts();
    facts.graphicsShaderLevel = level;
    facts.supportsImageEffects = true;
    facts.supportsFloatRenderTargets = true;
    engine::SystemInfo::SetFacts(facts);
  }
  static engine::Camera* MakeMainCamera(const char* name = "SceneCamera") {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetTag("MainCamera");
    return object->AddComponent<engine::Camera>();
  }
  static void Frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(dt);
  }
};

}  // namespace ormo::render
