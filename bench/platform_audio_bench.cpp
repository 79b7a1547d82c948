// The audio manager's costs: a repeated play by name costs what a play by the cached id costs (no path
// lookup or string building after the first), and the manager's frame pass is linear in live instances.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_decoder.h"
#include "engine/audio/sound_system.h"
#include "engine/base/global.h"
#include "platform/audio/audio_manager.h"

namespace ormo::bench {
namespace {

constexpr int kPlays = 1000;  // plays per iteration, then every instance is stopped and freed

std::string Bank() {
  engine::DecodedSound tone{1, 8000, std::vector<float>(800, 0.f)};
  const std::vector<char> wav = engine::EncodeWav(tone);
  engine::SoundBankData bank;
  bank.sounds.push_back({"tone", std::string(wav.begin(), wav.end()), 0.1f});
  engine::BankEvent click;
  click.path = "event:/ui/click";
  click.sounds = {0};
  click.bus = "vca:/sfx";
  engine::BankEvent loop = click;
  loop.path = "event:/ui/loop";
  loop.loop = true;
  bank.events = {click, loop};
  return engine::WriteSoundBank(bank);
}

// Every click ends (its sound is a tenth of a second) and is freed.
void Clean() {
  platform::AudioManager::StopAllEvents(true);
  engine::SoundSystem::Update(1);
  engine::SoundSystem::Update(1);
  platform::AudioManager::Instance().NewUpdate();
}

void AudioPlayByName(benchmark::State& state) {
  engine::SoundSystem::LoadBank(Bank(), "ui");
  platform::AudioManager::PlaySound2D("ui/click");  // the first play looks the event up
  Clean();
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCounter::Count();
    for (int i = 0; i < kPlays; ++i) platform::AudioManager::PlaySound2D("ui/click");
    allocations += AllocationCounter::Count() - before;
    Clean();
  }
  state.counters["allocations/play"] = static_cast<double>(allocations) / (state.iterations() * kPlays);
  ResetGlobals();
}
BENCHMARK(AudioPlayByName);

void AudioPlayById(benchmark::State& state) {
  engine::SoundSystem::LoadBank(Bank(), "ui");
  const engine::EventId id = engine::SoundSystem::LookupId("event:/ui/click");
  platform::AudioManager::PlaySound2D("ui/click");
  Clean();
  std::vector<engine::EventInstance> played;
  played.reserve(kPlays);
  for (auto _ : state) {
    for (int i = 0; i < kPlays; ++i) {
      const engine::EventInstance instance = engine::SoundSystem::CreateInstance(id);
      instance.start();
      instance.release();
      played.push_back(instance);
    }
    // Stopped as the manager stops its own, so that both clean up alike.
    for (const engine::EventInstance& instance : played) instance.stop(engine::StopMode::kImmediate);
    played.clear();
    Clean();
  }
  ResetGlobals();
}
BENCHMARK(AudioPlayById);

// The manager's pass over live instances, per instance.
void AudioManagerPass(benchmark::State& state) {
  engine::SoundSystem::LoadBank(Bank(), "ui");
  for (long i = 0; i < state.range(0); ++i) platform::AudioManager::PlaySound2D("ui/loop");
  engine::SoundSystem::Update(0.01f);
  const long passes = 100000 / state.range(0);
  for (auto _ : state) {
    for (long pass = 0; pass < passes; ++pass) platform::AudioManager::Instance().NewUpdate();
  }
  benchmark::DoNotOptimize(platform::AudioManager::TrackedCount());
  ResetGlobals();
}
BENCHMARK(AudioManagerPass)->Arg(1000)->Arg(10000);

const bool kPlay =
    AddRatio({"play by name against play by cached id", "AudioPlayByName", "AudioPlayById", 2.0});
const bool kPass = AddRatio({"audio manager pass per instance, 10,000 instances against 1,000",
                             "AudioManagerPass/10000", "AudioManagerPass/1000", 1.5});

}  // namespace
}  // namespace ormo::bench
