// The caches on a game packed by the real packer: concurrent requests for one path, or for the paths of one
// bundle, cost one load; a cached request costs the same with 100 and 20,000 entries; a pool of 1,000 hands
// out and takes back its instances without growing.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "core/config/config_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "resources/cache/ab_manager.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/resource_manager.h"
#include "resources/pool/object_manager.h"
#include "tests/support/packed_game.h"

namespace ormo::bench {
namespace {

using resources::AssetManager;
using resources::ObjectManager;

constexpr int kBundleAssets = 20000;
constexpr const char* kTemplate = "UI/Item.template";

// Paths of one length, so that the cache's sizes differ and nothing else.
std::string TextPath(int i) { return fmt::format("Data/Text/t{:05}.txt", i); }

// A client in bundle mode over a packed game: 20,000 small texts in one bundle, one picture bundle, one
// template.
class Client {
 public:
  Client() {
    engine::Log::SetEnabled(false);
    test::FileTree sources = {
        {"pack.json", R"({"bundles": [{"assets": "Data/Text/**", "bundle": "data/text.ab"},
                                      {"assets": "UI/Common/**", "bundle": "ui/common.ab"}]})"},
        {"assets/UI/Common/bg.png", test::Picture(2, 2)},
        {"assets/UI/Common/icon.png", test::Picture(2, 2)},
        {"assets/UI/Item.template", R"({"name": "Item", "children": [{"name": "Label"}]})"},
    };
    for (int i = 0; i < kBundleAssets; ++i) sources[std::string("assets/") + TextPath(i)] = "text";
    game_ = test::PackGame("bench", std::move(sources));
    engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(game_.package / "assets"));
    engine::Time::SetFixedStep(1.0 / 30);
    AssetManager::Instance().Init(core::ResEnum::AB, true);
    resources::ABManager::Instance().StartLoadManifest(false);
  }
  ~Client() {
    engine::World::Clear();
    engine::AndroidHost::SetCurrent(nullptr);
    ResetGlobals();
    engine::Log::SetEnabled(true);
  }
  static void Frame() { engine::World::RunFrame(1.0 / 30); }

 private:
  test::PackedGame game_;
};

Client& TheClient() {
  static Client* client = new Client();
  return *client;
}

constexpr int kRequests = 1000;

// 1,000 asynchronous requests for one path made at once, answered, then given back. With `cached` set, only
// the first is made at once; the others follow once it is answered, from the cache: one load and 999 hits.
void Requests(benchmark::State& state, bool cached) {
  TheClient();
  AssetManager& assets = AssetManager::Instance();
  int answered = 0;
  const resources::AssetCallback answer = [&answered](engine::Object* object) { answered += object ? 1 : 0; };
  for (auto _ : state) {
    answered = 0;
    for (int i = 0; i < (cached ? 1 : kRequests); ++i) assets.LoadAsync(kTemplate, answer);
    while (answered < 1) Client::Frame();
    while (answered < kRequests) assets.LoadAsync(kTemplate, answer);
    for (int i = 0; i < kRequests; ++i) assets.ReleaseAsset(kTemplate);
  }
  if (assets.AssetInfoCache().count(kTemplate)) state.SkipWithError("the entry should have gone");
}
void ConcurrentRequests(benchmark::State& state) { Requests(state, false); }
void OneLoadThenCachedRequests(benchmark::State& state) { Requests(state, true); }
BENCHMARK(ConcurrentRequests)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneLoadThenCachedRequests)->Unit(benchmark::kMicrosecond);

// The same for whole-bundle requests spread over the paths of one bundle.
void BundleRequests(benchmark::State& state, bool cached) {
  TheClient();
  AssetManager& assets = AssetManager::Instance();
  int answered = 0;
  const resources::AssetCallback answer = [&answered](engine::Object* object) { answered += object ? 1 : 0; };
  const std::string paths[] = {"UI/Common/bg.png", "UI/Common/icon.png"};
  for (auto _ : state) {
    answered = 0;
    for (int i = 0; i < (cached ? 1 : kRequests); ++i) assets.LoadsAsync(paths[i % 2], answer);
    while (answered < 1) Client::Frame();
    for (int i = answered; answered < kRequests; ++i) assets.LoadsAsync(paths[i % 2], answer);
    for (int i = 0; i < kRequests; ++i) assets.ReleaseAsset(paths[i % 2]);
  }
  if (resources::ABManager::Instance().GetABCacheCount() != 0)
    state.SkipWithError("the bundle should be closed");
}
void ConcurrentBundleRequests(benchmark::State& state) { BundleRequests(state, false); }
void OneBundleLoadThenCachedRequests(benchmark::State& state) { BundleRequests(state, true); }
BENCHMARK(ConcurrentBundleRequests)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneBundleLoadThenCachedRequests)->Unit(benchmark::kMicrosecond);

// A cached request and its release, with `entries` entries in the cache.
void CachedRequest(benchmark::State& state) {
  TheClient();
  AssetManager& assets = AssetManager::Instance();
  const auto entries = static_cast<int>(state.range(0));
  for (int i = 0; i < entries; ++i) assets.Load(TextPath(i));
  const int probes = 8;  // a few, so that the figure is the lookup's and not the memory's
  std::vector<std::string> probed;
  for (int i = 0; i < probes; ++i) probed.push_back(TextPath(i * (entries / probes)));
  int at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(assets.Load(probed[static_cast<size_t>(at++ % probes)]));
  }
  assets.Restart();
  resources::ABManager::Instance().Restart();
}
BENCHMARK(CachedRequest)->Arg(100)->Arg(kBundleAssets);

// `inFlight` instances of a pool of 1,000 taken and given back at once, 10,000 times per iteration: the
// pool never grows, and the counter shows that the warm path allocates nothing.
void PoolCycle(benchmark::State& state) {
  TheClient();
  ObjectManager& pools = ObjectManager::Instance();
  auto* instance =
      dynamic_cast<engine::SceneObject*>(engine::Instantiate(AssetManager::Instance().Load(kTemplate)));
  pools.InitSceneObjectPool(kTemplate, 1000, resources::PoolInflationType::DOUBLE, true, true, instance);
  for (int i = 0; i < 250; ++i) Client::Frame();  // the fill: five copies per frame
  const int idle = pools.FindPool(kTemplate)->IdleCount();
  const auto inFlight = static_cast<size_t>(state.range(0));
  std::vector<engine::SceneObject*> taken(inFlight);
  const std::string name = kTemplate;
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    for (size_t round = 0; round < 10000 / inFlight; ++round) {
      for (engine::SceneObject*& object : taken) object = pools.GetSceneObject(name, false);
      for (engine::SceneObject* object : taken) pools.ReturnSceneObject(object, true);
    }
  }
  state.counters["allocations/iteration"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
  if (idle < 1000 || pools.FindPool(kTemplate)->IdleCount() != idle) state.SkipWithError("the pool grew");
  pools.DestroySceneObject(0, true);
  Client::Frame();
}
BENCHMARK(PoolCycle)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What the pool saves: the same 10,000 instances made from the template and destroyed.
void InstantiateCycle(benchmark::State& state) {
  TheClient();
  engine::Object* original = AssetManager::Instance().Load(kTemplate);
  std::vector<engine::Object*> made(1000);
  for (auto _ : state) {
    for (int round = 0; round < 10; ++round) {
      for (engine::Object*& object : made) object = engine::Instantiate(original);
      for (engine::Object* object : made) engine::Destroy(object);
      Client::Frame();
    }
  }
  AssetManager::Instance().ReleaseAsset(kTemplate);
}
BENCHMARK(InstantiateCycle)->Unit(benchmark::kMicrosecond);

const bool kFigures[] = {
    AddRatio({"1,000 concurrent requests for one path, against one load and 999 cached answers",
              "ConcurrentRequests", "OneLoadThenCachedRequests", 1.3}),
    AddRatio(
        {"1,000 concurrent requests for the paths of one bundle, against one load and 999 cached answers",
         "ConcurrentBundleRequests", "OneBundleLoadThenCachedRequests", 1.3}),
    AddRatio({"a cached request with 20,000 entries, against 100", "CachedRequest/20000", "CachedRequest/100",
              1.3}),
    AddRatio({"10,000 instances from a pool of 1,000, against made and destroyed", "PoolCycle/1000",
              "InstantiateCycle", 0.5}),
};

}  // namespace
}  // namespace ormo::bench
