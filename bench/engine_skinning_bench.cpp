// Frames of skinned characters drawn offscreen: each has a chain of a dozen bones that a looping clip
// turns, and a body of a few hundred vertices that the GPU bends by them. What is timed is the frame as the
// main thread spends it: the animators, each renderer's bone matrices, the draws and the vertex stage that
// the software GPU runs within them; its rasteriser works alongside, as a GPU does. A character costs about
// the same among 200 as among 20.
//
// Both counts live in one world and are timed in alternate frames, the other 180 characters switched off
// for the frames of 20. On a machine shared with other work a core's speed swings by half from one second
// to the next, for seconds at a time; two counts timed in turn within milliseconds see the same machine,
// where two benchmarks run one after the other may each catch a different one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/ratios.h"
#include "engine/animation/animation_assets.h"
#include "engine/animation/animator.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/base/global.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace ormo::bench {
namespace {

using engine::SceneObject;

constexpr int kSide = 256;  // of the offscreen window
constexpr int kBones = 12;  // a chain, each this far above the one before
constexpr float kBoneLength = 0.15f;
constexpr int kRingVertices = 16;  // around the body at each bone
constexpr int kRowLength = 20;     // characters a row, a unit apart
constexpr double kFrame = 1.0 / 30;

engine::Window& Offscreen() {
  static engine::Window* window =
      engine::Window::Open({.title = "bench", .width = kSide, .height = kSide, .headless = true}).release();
  return *window;
}

std::string BonePath(int bone) {
  std::string path = "B0";
  for (int i = 1; i <= bone; ++i) path += "/B" + std::to_string(i);
  return path;
}

// A tube round the chain: a ring of vertices at each bone, the ring halfway between two bones on both.
engine::Mesh* Body() {
  auto* mesh = engine::Asset::Make<engine::Mesh>("body");
  for (int ring = 0; ring < kBones; ++ring) {
    for (int i = 0; i < kRingVertices; ++i) {
      const float angle = 6.2831853f * float(i) / kRingVertices;
      mesh->positions.push_back({0.2f * std::cos(angle), float(ring) * kBoneLength, 0.2f * std::sin(angle)});
      mesh->normals.push_back({std::cos(angle), 0, std::sin(angle)});
      const int below = std::max(ring - 1, 0);
      mesh->bone_weights.push_back({{ring, below}, {0.7f, 0.3f, 0, 0}});
    }
    mesh->bind_poses.push_back(glm::translate(Matrix4x4(1), Vector3(0, -float(ring) * kBoneLength, 0)));
  }
  for (int ring = 0; ring + 1 < kBones; ++ring)
    for (int i = 0; i < kRingVertices; ++i) {
      const uint32_t a = uint32_t(ring * kRingVertices + i),
                     b = uint32_t(ring * kRingVertices + (i + 1) % kRingVertices);
      const uint32_t c = a + kRingVertices, d = b + kRingVertices;
      mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});
    }
  mesh->RecalculateBounds();
  return mesh;
}

// A second of sway: every bone turns to and fro about z.
engine::AnimatorControllerAsset* Sway() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "sway";
  clip->length = 1;
  clip->loop = true;
  for (int bone = 1; bone < kBones; ++bone) {
    engine::BoneTrack& track = clip->tracks.emplace_back();
    track.path = BonePath(bone);
    const float s = std::sin(0.1f);
    track.rotation[2] = engine::AnimationCurve({{0, -s, 0, 0}, {0.5f, s, 0, 0}, {1, -s, 0, 0}});
    track.rotation[3] = engine::AnimationCurve({{0, 1, 0, 0}, {1, 1, 0, 0}});
  }
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer layer;
  layer.states = {{"sway", clip}};
  controller->layers = {layer};
  controller->Prepare();
  auto* asset = engine::Asset::Make<engine::AnimatorControllerAsset>("sway");
  asset->controller = controller;
  return asset;
}

SceneObject* Character(int index, engine::Mesh* body, engine::Material* material,
                       engine::AnimatorControllerAsset* controller) {
  SceneObject* root = SceneObject::Create("character");
  root->transform().SetPosition({float(index % kRowLength), 0, float(index / kRowLength)});
  std::vector<engine::Transform*> bones;
  engine::Transform* parent = &root->transform();
  for (int bone = 0; bone < kBones; ++bone) {
    SceneObject* node = SceneObject::Create("B" + std::to_string(bone));
    node->transform().SetParent(parent, false);
    node->transform().SetLocalPosition({0, bone == 0 ? 0 : kBoneLength, 0});
    bones.push_back(&node->transform());
    parent = &node->transform();
  }
  SceneObject* shown = SceneObject::Create("Body");
  shown->transform().SetParent(&root->transform(), false);
  auto* skin = shown->AddComponent<engine::SkinnedMeshRenderer>();
  skin->SetSharedMesh(body);
  skin->SetBones(bones);
  skin->SetRootBone(bones.front());
  skin->SetSharedMaterial(material);
  root->AddComponent<engine::Animator>()->SetController(controller);
  return root;
}

constexpr int kFew = 20, kMany = 200;
constexpr int kTimedFrames = 3;  // of each count in turn

void SkinnedCharacters(benchmark::State& state) {
  engine::Camera::SetWindow(&Offscreen());
  SceneObject* eye = SceneObject::Create("Camera");
  // High over the middle of the rows, so that all 200 are in view.
  eye->transform().SetPosition({kRowLength / 2.f, 22, -6});
  eye->transform().LookAt(Vector3(kRowLength / 2.f, 0, 5));
  eye->AddComponent<engine::Camera>();
  engine::Mesh* body = Body();
  auto* material = engine::Asset::Make<engine::Material>("skin");
  material->shader = engine::Shader::Find(engine::kShaderLit);
  engine::AnimatorControllerAsset* controller = Sway();
  std::vector<SceneObject*> characters;
  for (int i = 0; i < kMany; ++i) characters.push_back(Character(i, body, material, controller));
  engine::GpuDevice& gpu = *Offscreen().gpu();
  for (int warm = 0; warm < 3; ++warm) engine::World::RunFrame(kFrame);

  using Clock = std::chrono::steady_clock;
  struct Timed {
    double seconds = 0, draws = 0;
  };
  // The timed frames with `count` characters switched on, after one that settles the switch.
  const auto frames_of = [&](int count, Timed& timed) {
    for (int i = kFew; i < kMany; ++i) characters[size_t(i)]->SetActive(i < count);
    engine::World::RunFrame(kFrame);
    for (int frame = 0; frame < kTimedFrames; ++frame) {
      gpu.ResetCounters();
      const Clock::time_point start = Clock::now();
      engine::World::RunFrame(kFrame);
      timed.seconds += std::chrono::duration<double>(Clock::now() - start).count();
      timed.draws += gpu.counters().draw_calls;
    }
  };
  Timed few, many;
  for (auto _ : state) {
    const double before = few.seconds + many.seconds;
    frames_of(kMany, many);
    frames_of(kFew, few);
    state.SetIterationTime(few.seconds + many.seconds - before);
  }
  const double frames = double(state.iterations() * kTimedFrames);
  state.counters["ms, 20"] = 1e3 * few.seconds / frames;
  state.counters["ms, 200"] = 1e3 * many.seconds / frames;
  state.counters["us/character, 20"] = 1e6 * few.seconds / frames / kFew;
  state.counters["us/character, 200"] = 1e6 * many.seconds / frames / kMany;
  state.counters["draw calls, 200"] = many.draws / frames;
  engine::World::Clear();
  engine::Camera::SetWindow(nullptr);
  ResetGlobals();
}
BENCHMARK(SkinnedCharacters)->Unit(benchmark::kMillisecond)->UseManualTime();

// Ten times the characters at the same cost each.
const bool kFlat = AddRatio({.figure = "skinning: a frame of 200 skinned characters against 20",
                             .candidate = "SkinnedCharacters/manual_time",
                             .baseline = "SkinnedCharacters/manual_time",
                             .target = 10,
                             .candidate_counter = "ms, 200",
                             .baseline_counter = "ms, 20"});

}  // namespace
}  // namespace ormo::bench
