/*
 * Plays the events and snapshots of loaded banks on the current audio device. Everything lives in
 * one shared State: LoadBank fills the banks and the id tables, CreateInstance hands out a slot,
 * and an EventInstance is looked up again by slot and generation on each call. Calls on an
 * instance mostly change its state and leave the audible work to Update, which runs at the end of
 * a frame, gathers the snapshots' bus factors, advances the live instances and sends their
 * settings to the device. Silencing a voice is the exception and happens within the call.
 */
#include "engine/audio/sound_system.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/global.h"
#include "engine/object/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

using Clock = std::chrono::steady_clock;

// Descriptions and instances hold pointers into data, so it must not change once Register has run.
// The bank sits behind a unique_ptr so that its address survives the move into the map. Both clip
// lists run parallel to data.sounds.
struct LoadedBank {
  std::string key;
  // Loads under this key that UnloadBank has not yet undone.
  int count = 1;
  SoundBankData data;
  std::vector<AudioDevice::ClipId> clips;       // per sound, as encoded
  std::vector<AudioDevice::ClipId> mono_clips;  // per sound, for spatial events; 0 where none needs it
  size_t bytes = 0;
};

// What an id names: an event or a snapshot of a loaded bank.
struct Description {
  // A registered description has either an event or a snapshot, and the code tells the two apart
  // by which pointer is null. The pointers hold until the bank's last unload.
  LoadedBank* bank = nullptr;
  const BankEvent* event = nullptr;
  const BankSnapshot* snapshot = nullptr;
};

// One slot, used again after it is freed. The generation grows with each Free, so a handle to an
// earlier use no longer matches.
struct Instance {
  uint32_t generation = 1;
  bool live = false;
  EventId id;
  Description what;
  PlaybackState state = PlaybackState::kStopped;
  bool released = false;
  double elapsed = 0;  // seconds since the start
  float envelope = 1;  // fade level from 0 to 1
  float volume = 1;
  std::vector<float> parameters;  // by the event's parameter index
  bool attached = false;
  Handle<SceneObject> object;
  Vector3 position{0};
  // 0 while no voice plays. Snapshots never get one.
  AudioDevice::VoiceId voice = 0;
  uint32_t next_sound = 0;
};

// Slots are never taken out of instances, only listed in free_slots, so a slot number stays a
// valid index until Close.
struct State {
  std::shared_ptr<AudioDevice> device;
  bool joined = false;
  std::map<std::string, std::unique_ptr<LoadedBank>, std::less<>> banks;
  std::unordered_map<EventId, Description, EventIdHash> descriptions;
  std::map<std::string, EventId, std::less<>> paths;
  std::vector<Instance> instances;
  std::vector<uint32_t> free_slots;
  std::map<std::string, float, std::less<>> buses;
  // The product of the playing snapshots' factors per bus, gathered once an update.
  std::map<std::string, float, std::less<>> snapshot_factors;
  size_t bank_bytes = 0;
  double device_seconds = 0;  // spent in device calls during this update
  size_t memory_peak = 0;
  float dsp_usage = 0;
  float update_usage = 0;
};
Global<State> state;

// Each entry point that may be the first goes through here to get the device. The joined flag
// keeps the handler from being added twice, which would advance all sounds twice a frame.
State& Started() {
  State& s = *state;
  if (!s.device) s.device = AudioDevice::Current();
  if (!s.joined) {
    s.joined = true;
    World::AddPhaseHandler(Phase::kEndOfFrame, [] { SoundSystem::Update(Time::unscaledDeltaTime()); });
  }
  return s;
}

// The pointer leads into a vector that CreateInstance may grow, so it must not be kept across that
// call.
Instance* Find(uint32_t slot, uint32_t generation) {
  State& s = *state;
  if (slot >= s.instances.size()) return nullptr;
  Instance& instance = s.instances[slot];
  return instance.live && instance.generation == generation ? &instance : nullptr;
}

float FadeIn(const Instance& i) { return i.what.event ? i.what.event->fade_in : i.what.snapshot->fade_in; }
float FadeOut(const Instance& i) { return i.what.event ? i.what.event->fade_out : i.what.snapshot->fade_out; }

void Silence(State& s, Instance& instance) {
  if (instance.voice) s.device->Stop(instance.voice);
  instance.voice = 0;
}

// Raising the generation is what turns existing handles stale, so it must happen before the slot
// is offered again. The vector keeps its size, which lets Update and UnloadBank free slots while
// they loop over it.
void Free(State& s, uint32_t slot) {
  Instance& instance = s.instances[slot];
  Silence(s, instance);
  instance.live = false;
  instance.object = {};
  instance.parameters.clear();
  ++instance.generation;
  s.free_slots.push_back(slot);
}

void Register(State& s, LoadedBank& bank) {
  const auto add = [&](const std::string& path, Description description) {
    const EventId id = EventId::Of(path);
    if (s.descriptions.contains(id)) return;  // the bank loaded first keeps a path
    s.descriptions.emplace(id, description);
    s.paths.emplace(path, id);
  };
  for (const BankEvent& event : bank.data.events) add(event.path, {&bank, &event, nullptr});
  for (const BankSnapshot& snapshot : bank.data.snapshots) add(snapshot.path, {&bank, nullptr, &snapshot});
}

// The ids go first, as the paths are then dropped by whether their id still has a description.
void Unregister(State& s, LoadedBank& bank) {
  for (auto it = s.descriptions.begin(); it != s.descriptions.end();) {
    it = it->second.bank == &bank ? s.descriptions.erase(it) : std::next(it);
  }
  std::erase_if(s.paths, [&](const auto& entry) { return !s.descriptions.contains(entry.second); });
}

// The factor that the buses and the playing snapshots give an event's volume.
float BusFactor(const State& s, const std::string& bus) {
  if (bus.empty()) return 1;
  float factor = 1;
  if (const auto found = s.buses.find(bus); found != s.buses.end()) factor = found->second;
  if (const auto found = s.snapshot_factors.find(bus); found != s.snapshot_factors.end())
    factor *= found->second;
  return factor;
}

// Each factor is blended by its snapshot's fade level, then multiplied in: a factor of 0.2 at
// level 0.5 counts as 0.6, and two such snapshots on one bus give 0.36. It runs before the
// instances advance, so it uses the levels left by the previous update.
void GatherSnapshots(State& s) {
  s.snapshot_factors.clear();
  for (const Instance& i : s.instances) {
    if (!i.live || !i.what.snapshot || i.state == PlaybackState::kStopped) continue;
    for (const auto& [path, scale] : i.what.snapshot->buses) {
      auto [at, added] = s.snapshot_factors.emplace(path, 1.f);
      at->second *= 1 + (scale - 1) * i.envelope;
    }
  }
}

// Device calls are timed apart from the sound logic.
template <class Work>
auto Timed(State& s, Work&& work) {
  const Clock::time_point begin = Clock::now();
  // Adding the time in a destructor lets work return a value or nothing, and counts the time even
  // if it throws.
  struct Add {
    State& s;
    Clock::time_point begin;
    ~Add() { s.device_seconds += std::chrono::duration<double>(Clock::now() - begin).count(); }
  } add{s, begin};
  return work();
}

// Only for instances of events. The factors multiply: event volume 0.8, fade level 0.5 and bus
// factor 0.5, with the rest at 1, give a gain of 0.2. The instance's parameters match the event's
// by index because CreateInstance fills one for each.
VoiceSettings SettingsOf(const State& s, const Instance& i) {
  const BankEvent& event = *i.what.event;
  VoiceSettings settings;
  float volume = event.volume * i.volume * i.envelope;
  float pitch = event.pitch;
  for (size_t p = 0; p < event.parameters.size(); ++p) {
    volume *= EvaluateCurve(event.parameters[p].volume, i.parameters[p]);
    pitch *= EvaluateCurve(event.parameters[p].pitch, i.parameters[p]);
  }
  settings.gain = volume * BusFactor(s, event.bus);
  settings.pitch = pitch;
  settings.spatial = event.spatial;
  settings.position = i.position;
  settings.min_distance = event.min_distance;
  settings.max_distance = event.max_distance;
  return settings;
}

// A snapshot, or an event without sounds, turns to playing without a voice. A spatial event takes
// the mono clip, which LoadBank has made for every sound that a spatial event names.
void BeginPlaying(State& s, Instance& i) {
  i.state = PlaybackState::kPlaying;
  if (!i.what.event || i.what.event->sounds.empty()) return;
  const BankEvent& event = *i.what.event;
  // The count belongs to the instance: with three sounds its starts play 0, 1, 2, then 0 again,
  // and a new instance begins at 0.
  const int sound = event.sounds[i.next_sound++ % event.sounds.size()];
  const LoadedBank& bank = *i.what.bank;
  const AudioDevice::ClipId clip = event.spatial ? bank.mono_clips[sound] : bank.clips[sound];
  const VoiceSettings settings = SettingsOf(s, i);
  i.voice = Timed(s, [&] { return s.device->Play(clip, event.loop, settings); });
}

// One instance's step: start, fade, end.
void Advance(State& s, Instance& i, float seconds) {
  if (i.attached) {
    // When the object is gone the sound stays at its last known position.
    if (const SceneObject* object = i.object.get()) i.position = object->transform().position();
  }
  if (i.state == PlaybackState::kStarting) {
    BeginPlaying(s, i);
  } else if (i.state == PlaybackState::kPlaying || i.state == PlaybackState::kStopping) {
    // Counts seconds of the sound, not of the clock: at pitch 2 an event of 3 seconds ends after
    // 1.5. The step that starts the voice adds nothing.
    i.elapsed += seconds * (i.what.event ? i.what.event->pitch : 1.f);
  }
  if (i.state == PlaybackState::kPlaying && FadeIn(i) > 0)
    i.envelope = std::min(1.f, i.envelope + seconds / FadeIn(i));
  if (i.state == PlaybackState::kStopping) {
    // Falls from the current level, so a sound only half faded in needs half the fade-out time.
    // Without a fade-out one step ends it.
    i.envelope -= FadeOut(i) > 0 ? seconds / FadeOut(i) : 1;
    if (i.envelope <= 0) i.state = PlaybackState::kStopped;
  }
  // The end is judged by elapsed time and not by asking the device, so an event ends even if it
  // never got a voice. One of length 0 stops in the step that starts it. Loops and snapshots go on
  // until they are stopped.
  const bool ends = i.what.event && !i.what.event->loop;
  if (ends && i.state != PlaybackState::kStopped && i.elapsed >= i.what.event->length)
    i.state = PlaybackState::kStopped;
  if (i.state == PlaybackState::kStopped) {
    Silence(s, i);
  } else if (i.voice) {
    const VoiceSettings settings = SettingsOf(s, i);
    Timed(s, [&] { s.device->Update(i.voice, settings); });
  }
}

}  // namespace

// Two 64-bit FNV-1a digests of the path from different starting values: loading a bank hashes every event
// path in it, which needs no cryptography, and 128 bits leave no collision among a game's paths.
EventId EventId::Of(std::string_view path) {
  constexpr uint64_t kPrime = 0x100000001b3;
  uint64_t high = 0xcbf29ce484222325, low = 0x84222325cbf29ce4;
  for (const char c : path) {
    // The cast keeps a byte above 0x7f from being sign-extended, which would make the id depend on
    // whether char is signed.
    high = (high ^ static_cast<uint8_t>(c)) * kPrime;
    low = (low ^ static_cast<uint8_t>(c)) * kPrime;
  }
  return {high, low};
}

// Instances.

bool EventInstance::isValid() const { return Find(slot_, generation_) != nullptr; }

// Also restarts an instance that is playing, cutting its old voice at once. The new voice begins
// only in the next update, with the settings of that moment, so parameters and position set after
// this call in the same frame still count.
void EventInstance::start() const {
  Instance* i = Find(slot_, generation_);
  if (!i) return;
  Silence(*state, *i);
  i->state = PlaybackState::kStarting;
  i->elapsed = 0;
  i->envelope = FadeIn(*i) > 0 ? 0 : 1;
}

// Fading out needs the event or snapshot to have a fade-out time. An instance that is still
// starting has no voice yet and stops at once in either mode.
void EventInstance::stop(StopMode mode) const {
  Instance* i = Find(slot_, generation_);
  if (!i || i->state == PlaybackState::kStopped) return;
  const bool fades =
      mode == StopMode::kAllowFadeOut && FadeOut(*i) > 0 && i->state != PlaybackState::kStarting;
  if (fades) {
    i->state = PlaybackState::kStopping;
    return;
  }
  i->state = PlaybackState::kStopped;
  Silence(*state, *i);
}

// Only marks the instance. It plays on to its end, and a start after this call but before the next
// update still works. One that is stopped already is freed by that update, and a loop keeps its
// slot until it is stopped.
void EventInstance::release() const {
  if (Instance* i = Find(slot_, generation_)) i->released = true;
}

PlaybackState EventInstance::playbackState() const {
  const Instance* i = Find(slot_, generation_);
  return i ? i->state : PlaybackState::kStopped;
}

// The value is held within the parameter's range and reaches a playing voice with the next update.
// False means a stale handle, a snapshot or an unknown name.
bool EventInstance::SetParameter(std::string_view name, float value) const {
  Instance* i = Find(slot_, generation_);
  if (!i || !i->what.event) return false;
  const auto& parameters = i->what.event->parameters;
  for (size_t p = 0; p < parameters.size(); ++p) {
    if (parameters[p].name != name) continue;
    i->parameters[p] = std::clamp(value, parameters[p].minimum, parameters[p].maximum);
    return true;
  }
  return false;
}

// An unknown name or a stale handle gives 0, which looks the same as a parameter that stands at 0.
float EventInstance::GetParameter(std::string_view name) const {
  const Instance* i = Find(slot_, generation_);
  if (!i || !i->what.event) return 0;
  const auto& parameters = i->what.event->parameters;
  for (size_t p = 0; p < parameters.size(); ++p)
    if (parameters[p].name == name) return i->parameters[p];
  return 0;
}

EventId EventInstance::eventId() const {
  const Instance* i = Find(slot_, generation_);
  return i ? i->id : EventId{};
}

// Null detaches and leaves the sound where it was. The position is also taken at once, so it is
// right before the first update.
void EventInstance::attachTo(const SceneObject* object) const {
  Instance* i = Find(slot_, generation_);
  if (!i) return;
  i->attached = object != nullptr;
  i->object = Handle<SceneObject>(const_cast<SceneObject*>(object));
  if (object) i->position = object->transform().position();
}

// The system.

void SoundSystem::Start() { Started(); }

void SoundSystem::Close() {
  State& s = *state;
  // The voice ids are lost with the state below, so the voices must be stopped first.
  if (s.device)
    for (Instance& instance : s.instances) Silence(s, instance);
  const bool joined = s.joined;  // the frame's handler stays, and serves a later start
  s = State{};
  s.joined = joined;
}

// A key that is already loaded only raises its count, and the bytes passed are not looked at. Each
// load needs its own UnloadBank.
void SoundSystem::LoadBank(std::string_view bytes, const std::string& key) {
  State& s = Started();
  if (const auto found = s.banks.find(key); found != s.banks.end()) {
    ++found->second->count;
    return;
  }
  auto bank = std::make_unique<LoadedBank>();
  bank->key = key;
  // Parsing comes before anything is stored, so a BankError leaves no half-loaded bank behind.
  bank->data = ReadSoundBank(bytes);
  bank->bytes = bytes.size();
  // Marks the sounds that at least one spatial event names, so that only those are loaded a second
  // time in mono.
  std::vector<bool> spatial(bank->data.sounds.size(), false);
  for (const BankEvent& event : bank->data.events)
    for (int sound : event.sounds) spatial[sound] = spatial[sound] || event.spatial;
  for (size_t i = 0; i < bank->data.sounds.size(); ++i) {
    const std::string& encoded = bank->data.sounds[i].bytes;
    bank->clips.push_back(s.device->LoadClip(encoded, false));
    bank->mono_clips.push_back(spatial[i] ? s.device->LoadClip(encoded, true) : 0);
  }
  s.bank_bytes += bank->bytes;
  Register(s, *bank);
  s.banks.emplace(key, std::move(bank));
  s.memory_peak = std::max(s.memory_peak, s.bank_bytes + s.device->memoryBytes());
}

// True when the key was loaded, even if other loads still hold the bank.
bool SoundSystem::UnloadBank(std::string_view key) {
  State& s = Started();
  const auto found = s.banks.find(key);
  if (found == s.banks.end()) return false;
  LoadedBank& bank = *found->second;
  if (--bank.count > 0) return true;
  // Instances go first: they point into the bank, and their voices play its clips. Only then can
  // the ids, the clips and at last the bank itself be dropped.
  for (uint32_t slot = 0; slot < s.instances.size(); ++slot)
    if (s.instances[slot].live && s.instances[slot].what.bank == &bank) Free(s, slot);
  Unregister(s, bank);
  for (AudioDevice::ClipId clip : bank.clips) s.device->FreeClip(clip);
  for (AudioDevice::ClipId clip : bank.mono_clips) s.device->FreeClip(clip);
  s.bank_bytes -= bank.bytes;
  s.banks.erase(found);
  return true;
}

int SoundSystem::LoadCount(std::string_view key) {
  const State& s = Started();
  const auto found = s.banks.find(key);
  return found == s.banks.end() ? 0 : found->second->count;
}

int SoundSystem::bankCount() { return static_cast<int>(Started().banks.size()); }

EventId SoundSystem::LookupId(std::string_view path) {
  const State& s = Started();
  const auto found = s.paths.find(path);
  if (found == s.paths.end()) throw EventNotFound("no loaded bank has {}", path);
  return found->second;
}

// The new instance is stopped, with its parameters at their initial values, and it holds its slot
// until it is released or its bank is unloaded. Throws EventNotFound when no loaded bank has the
// id.
EventInstance SoundSystem::CreateInstance(EventId id) {
  State& s = Started();
  const auto found = s.descriptions.find(id);
  if (found == s.descriptions.end())
    throw EventNotFound("no loaded bank has the event {:016x}{:016x}", id.high, id.low);
  uint32_t slot = 0;
  if (!s.free_slots.empty()) {
    slot = s.free_slots.back();
    s.free_slots.pop_back();
  } else {
    slot = static_cast<uint32_t>(s.instances.size());
    s.instances.emplace_back();
  }
  Instance& i = s.instances[slot];
  // Carried over the reset below. Starting again from 1 would let old handles to this slot match
  // once more.
  const uint32_t generation = i.generation;
  i = Instance{};
  i.generation = generation;
  i.live = true;
  i.id = id;
  i.what = found->second;
  if (i.what.event)
    for (const BankParameter& p : i.what.event->parameters) i.parameters.push_back(p.initial);
  EventInstance handle;
  handle.slot_ = slot;
  handle.generation_ = generation;
  return handle;
}

// Works for a bus that no bank names yet, and the volume outlasts the unloading of banks. Negative
// volumes count as 0, there is no upper limit, and playing voices follow with the next update.
void SoundSystem::SetBusVolume(std::string_view path, float volume) {
  State& s = Started();
  const auto found = s.buses.find(path);
  if (found != s.buses.end()) {
    found->second = std::max(volume, 0.f);
  } else {
    s.buses.emplace(std::string(path), std::max(volume, 0.f));
  }
}

float SoundSystem::BusVolume(std::string_view path) {
  const State& s = Started();
  const auto found = s.buses.find(path);
  return found == s.buses.end() ? 1.f : found->second;
}

void SoundSystem::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
  Started().device->SetListener(position, forward, up);
}

// A negative step counts as 0. Instances created during one frame are first advanced here, in slot
// order.
void SoundSystem::Update(float seconds) {
  State& s = Started();
  const Clock::time_point begin = Clock::now();
  seconds = std::max(seconds, 0.f);
  s.device_seconds = 0;
  GatherSnapshots(s);
  for (uint32_t slot = 0; slot < s.instances.size(); ++slot) {
    Instance& i = s.instances[slot];
    if (!i.live) continue;
    const bool was_stopped = i.state == PlaybackState::kStopped;
    if (!was_stopped) Advance(s, i, seconds);
    // A released instance is freed by the update after the one in which it stopped, so that its stopped
    // state can be read for one frame.
    if (i.released && i.state == PlaybackState::kStopped && was_stopped) Free(s, slot);
  }
  const double spent = std::chrono::duration<double>(Clock::now() - begin).count();
  // Shares of the frame in percent: of 20 ms, 0.5 ms spent here with 0.1 ms of it in timed device
  // calls give 2 for the logic and 0.5 for the device. A step of 0 gives 0 and avoids the
  // division.
  s.update_usage = seconds > 0 ? static_cast<float>((spent - s.device_seconds) / seconds * 100) : 0;
  s.dsp_usage = seconds > 0 ? static_cast<float>(s.device_seconds / seconds * 100) : 0;
  s.memory_peak = std::max(s.memory_peak, s.bank_bytes + s.device->memoryBytes());
}

// The memory is the packed size of the loaded banks plus what the device reports. The peak is only
// raised by LoadBank and Update.
SoundStats SoundSystem::stats() {
  const State& s = Started();
  return {s.dsp_usage, s.update_usage, s.bank_bytes + s.device->memoryBytes(), s.memory_peak,
          static_cast<int>(s.banks.size())};
}

// Counts stopped instances too, as long as their slot is not freed.
size_t SoundSystem::instanceCount() {
  size_t count = 0;
  for (const Instance& i : Started().instances) count += i.live;
  return count;
}

}  // namespace ormo::engine
