// Canvases drawn offscreen: an unchanged canvas rebuilds and allocates nothing a frame; changing one text
// among 1,000 costs about what changing one among 10 does; 500 images cut from one atlas are one draw.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/assets/font.h"
#include "engine/assets/sprite.h"
#include "engine/base/global.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/text/system_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rebuild_queues.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace ormo::bench {
namespace {

using engine::SceneObject;

constexpr int kSide = 512;  // of the offscreen window

engine::Window& Offscreen() {
  static engine::Window* window =
      engine::Window::Open({.title = "bench", .width = kSide, .height = kSide, .headless = true}).release();
  return *window;
}

engine::Font* LoadFont() {
  const auto path = engine::FindSystemFont(engine::kDefaultLatinFont);
  if (!path) return nullptr;
  std::ifstream file(*path, std::ios::binary);
  auto* font = engine::Asset::Make<engine::Font>("Latin");
  font->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return font;
}

// One texture cut into a grid of 8 x 8 pictures.
std::vector<engine::Sprite*> Atlas() {
  auto* texture = engine::Asset::Make<engine::Texture>("atlas");
  texture->width = texture->height = 128;
  texture->pixels().assign(size_t(128) * 128 * 4, 255);
  std::vector<engine::Sprite*> sprites;
  for (int i = 0; i < 64; ++i) {
    auto* sprite = engine::Asset::Make<engine::Sprite>("cell");
    sprite->texture = texture;
    sprite->rect = {float(i % 8 * 16), float(i / 8 * 16), 16, 16};
    sprites.push_back(sprite);
  }
  return sprites;
}

template <class T>
T* Add(engine::Canvas* canvas, int index) {
  auto* made = SceneObject::Create("Graphic")->AddComponent<T>();
  made->transform().SetParent(&canvas->transform(), false);
  engine::RectTransform& rect = made->rectTransform();
  const float x = float(index % 25 * 20), y = float(index / 25 % 25 * 20);
  rect.SetPlacement({0, 0}, {0, 0}, {x, y}, {60, 18}, {0, 0});
  return made;
}

// What one frame did beside its time: graphics rebuilt, draws and allocations.
struct FrameProbe {
  double rebuilds = 0, draws = 0, allocations = 0;
  long frames = 0;

  void Run() {
    const double queued = double(engine::PendingGraphicRebuilds().size());
    engine::GpuDevice& gpu = *Offscreen().gpu();
    gpu.ResetCounters();
    const uint64_t before = AllocationCounter::Count();
    engine::World::RunFrame(0.016);
    allocations += double(AllocationCounter::Count() - before);
    draws += gpu.counters().draw_calls;
    rebuilds += queued;
    ++frames;
  }
  void Report(benchmark::State& state) const {
    const double n = double(std::max(frames, 1L));
    state.counters["rebuilds/frame"] = rebuilds / n;
    state.counters["draw calls/frame"] = draws / n;
    state.counters["allocations/frame"] = allocations / n;
  }
};

// A canvas drawn offscreen, or laid out and meshed only, as in a run that draws nothing.
engine::Canvas* MakeCanvas(bool drawn = true) {
  engine::Camera::SetWindow(drawn ? &Offscreen() : nullptr);
  return SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
}

void TearDown() {
  engine::World::Clear();
  engine::Camera::SetWindow(nullptr);
  ResetGlobals();
}

// A canvas of 200 images and 100 texts that nothing changes (argument 0), or whose texts all change: its
// counters show that the unchanged one rebuilds nothing and allocates nothing.
void CanvasFrame(benchmark::State& state) {
  engine::Canvas* canvas = MakeCanvas();
  engine::Font* font = LoadFont();
  const auto sprites = Atlas();
  for (int i = 0; i < 200; ++i)
    Add<engine::UIImage>(canvas, i)->SetSprite(sprites[size_t(i) % sprites.size()]);
  std::vector<engine::Text*> texts;
  for (int i = 0; i < 100; ++i) {
    texts.push_back(Add<engine::Text>(canvas, i));
    texts.back()->SetFont(font);
    texts.back()->SetText("Label " + std::to_string(i % 2));
  }
  for (int i = 0; i < 3; ++i) engine::World::RunFrame(0.016);
  const bool change = state.range(0) == 1;
  const std::string shown[2] = {"Label 0", "Label 1"};
  FrameProbe probe;
  long frame = 0;
  for (auto _ : state) {
    ++frame;
    if (change)
      for (engine::Text* text : texts) text->SetText(shown[frame % 2]);
    probe.Run();
  }
  probe.Report(state);
  TearDown();
}
BENCHMARK(CanvasFrame)->ArgName("changed")->Arg(0)->Arg(1);

// A canvas of `count` texts, one of which changes every frame. Drawing every text costs the same whether one
// changed or none did, so the frames are run without it: what is measured is what the change costs.
void ChangeOneText(benchmark::State& state) {
  engine::Canvas* canvas = MakeCanvas(false);
  engine::Font* font = LoadFont();
  std::vector<engine::Text*> texts;
  for (long i = 0; i < state.range(0); ++i) {
    texts.push_back(Add<engine::Text>(canvas, int(i)));
    texts.back()->SetFont(font);
    texts.back()->SetText("Label " + std::to_string(i));
  }
  // Every glyph shown is in the font's atlas before the measure starts.
  const std::string shown[2] = {"Score 1234", "Score 4321"};
  for (int i = 0; i < 4; ++i) {
    texts[0]->SetText(shown[i % 2]);
    engine::World::RunFrame(0.016);
  }
  FrameProbe probe;
  long frame = 0;
  for (auto _ : state) {
    // Each frame the next text flips between the two: a change every frame, whatever the count.
    const long count = long(texts.size());
    texts[size_t(frame % count)]->SetText(shown[(frame / count + 1) % 2]);
    ++frame;
    probe.Run();
  }
  probe.Report(state);
  TearDown();
}
BENCHMARK(ChangeOneText)->Arg(10)->Arg(1000);

// 500 images whose sprites are cut from one atlas texture (argument 1), or each from a texture of its own.
void AtlasImages(benchmark::State& state) {
  engine::Canvas* canvas = MakeCanvas();
  const bool one_atlas = state.range(0) == 1;
  std::vector<engine::Sprite*> sprites = Atlas();
  for (int i = 0; i < 500; ++i) {
    if (!one_atlas) sprites = Atlas();
    Add<engine::UIImage>(canvas, i)->SetSprite(sprites[size_t(i) % sprites.size()]);
  }
  for (int i = 0; i < 3; ++i) engine::World::RunFrame(0.016);
  FrameProbe probe;
  for (auto _ : state) probe.Run();
  probe.Report(state);
  TearDown();
}
BENCHMARK(AtlasImages)->ArgName("one atlas")->Arg(1)->Arg(0);

const bool kText = AddRatio(
    {"changing one text, among 1,000 against among 10", "ChangeOneText/1000", "ChangeOneText/10", 1.5});
// One draw call against 500: the shared atlas is what makes the frame cheap.
const bool kAtlas = AddRatio({"500 images, one atlas against a texture each", "AtlasImages/one atlas:1",
                              "AtlasImages/one atlas:0", 0.5});

}  // namespace
}  // namespace ormo::bench
