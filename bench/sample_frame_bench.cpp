// The sample's frames, drawn offscreen, split into the framework's own work, scripts and drawing. The
// sample plays its cutscene and the arena's fight on its own; without its server the login fails, which
// costs nothing per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/ratios.h"
#include "bench/sample_frames.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/draw_context.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::bench {
namespace {

constexpr int kBootFrames = 40;  // the splash, the start-up sequence and the first scripts
constexpr int kFrames = 240;     // the cutscene and the fight

std::unique_ptr<test::TestClient> BootSample(benchmark::State& state) {
  const char* package = std::getenv("ORMO_SAMPLE_PACKAGE");
  if (!package || !std::filesystem::is_directory(package)) {
    state.SkipWithError("no packed sample: run through ./dev bench, which packs it");
    return nullptr;
  }
  auto client = std::make_unique<test::TestClient>(test::PackageFolder(package), test::FileTree{});
  client->DrawTo(test::FreshFolder("sample-frame") / "last.png");
  if (!client->Start() || !client->Step(kBootFrames)) {
    state.SkipWithError("the sample did not boot");
    return nullptr;
  }
  return client;
}

void SampleFrame(benchmark::State& state) { StepSampleFrames(state, BootSample); }

// What the sample frame's fragments cost alone on this device: as many fragments in as few draws as can
// hold them, each a full-screen copy of a picture the size of the screen (one texel read and one pixel
// written each, as the frame's picture passes do), into one target, waited for as a frame is.
void FillSampleFragments(benchmark::State& state) {
  const double fragments = sample_fragments;
  if (fragments <= 0) {
    state.SkipWithError("no fragments counted: run with SampleFrame, on a device that counts them");
    return;
  }
  const std::unique_ptr<engine::Window> window = engine::Window::Open({.headless = true});
  engine::GpuDevice& gpu = *window->gpu();
  engine::DrawContext draw(gpu);
  const int width = engine::Window::kHeadlessWidth, height = engine::Window::kHeadlessHeight;
  std::vector<uint8_t> texels(size_t(width) * height * 4);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint8_t(i * 7);
  const engine::GpuTexture picture(width, height, engine::PixelFormat::RGBA8, texels);
  engine::GpuRenderTarget target(width, height);
  const int64_t screen = int64_t(width) * height;
  const auto whole = int64_t(fragments) / screen;
  const int rows = int((int64_t(fragments) % screen) / width);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    gpu.SetTarget(&target);
    for (int64_t pass = 0; pass < whole; ++pass) draw.Blit(picture);
    if (rows > 0) {
      gpu.SetViewport({0, 0, width, rows});
      draw.Blit(picture);
    }
    benchmark::DoNotOptimize(gpu.ReadPixels({0, 0, 1, 1}));
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  state.counters["fill ms"] = spent.count() / double(state.iterations());
  state.counters["fragments"] = double(whole * screen + int64_t(rows) * width);
}

BENCHMARK(SampleFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
// After SampleFrame, which counts the fragments it fills.
BENCHMARK(FillSampleFragments)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kSplit = AddSplit({"the sample's frame, drawn offscreen", "SampleFrame/iterations:240/real_time"});
const bool kFill =
    AddRatio({"drawing time of the sample's frame against filling its fragments alone",
              "SampleFrame/iterations:240/real_time", "FillSampleFragments/iterations:240/real_time", 2.0,
              true, "drawing ms", "fill ms"});

}  // namespace
}  // namespace ormo::bench
