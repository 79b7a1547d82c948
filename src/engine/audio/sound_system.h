// The sound system: banks loaded from bytes under a counted key, events and snapshots found by path or id,
// event instances with fades, parameters and 3D positions, volume buses (VCAs) and a listener.
//
// It runs on the engine's clock: once a frame, at the end of the frame, every instance advances by the
// frame's unscaled time, so a fixed step gives the same sound logic with or without a sound device. What it
// hears is pushed to the current AudioDevice, which may be silent.
//
// Instances are generation-checked handles. An instance is valid from its creation until it has stopped
// after a release (freed by the next update) or its bank is unloaded; a call through a stale handle does
// nothing and reads as stopped. A stop that allows fading out keeps the instance in the stopping state for
// its event's fade-out time. Snapshots are instances too: while one plays, it scales the buses it names by
// its factor, weighted by its fade.
//
// Process-wide state in an ormo::Global. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/error.h"
#include "engine/math/math.h"

namespace ormo::engine {

class SceneObject;

// Derived from the path, so that ids stay the same from one packing to the next.
struct EventId {
  uint64_t high = 0;
  uint64_t low = 0;

  static EventId Of(std::string_view path);
  explicit operator bool() const { return high != 0 || low != 0; }
  bool operator==(const EventId&) const = default;
};

struct EventIdHash {
  size_t operator()(const EventId& id) const { return static_cast<size_t>(id.high ^ (id.low * 31)); }
};

// No loaded bank holds the event, snapshot or id asked for.
class EventNotFound : public Error {
 public:
  using Error::Error;
};

enum class PlaybackState { kPlaying, kSustaining, kStopped, kStarting, kStopping };
enum class StopMode { kAllowFadeOut, kImmediate };

class EventInstance {
 public:
  EventInstance() = default;

  bool isValid() const;
  // Plays from the start; an instance that plays already starts over.
  void start() const;
  void stop(StopMode mode) const;
  // Frees the instance once it has stopped; until then it plays on and may still be controlled.
  void release() const;
  PlaybackState playbackState() const;
  // False when the event has no parameter of that name; the value is clamped to its range.
  bool SetParameter(std::string_view name, float value) const;
  float GetParameter(std::string_view name) const;
  EventId eventId() const;
  // The instance follows the object's world position while the object lives, and keeps its last one then.
  void attachTo(const SceneObject* object) const;

  bool operator==(const EventInstance&) const = default;

 private:
  friend class SoundSystem;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 for a handle that never named an instance
};

struct SoundStats {
  float dsp_usage = 0;     // percent of the frame spent handing sound to the device
  float update_usage = 0;  // percent of the frame spent on the sound logic
  size_t memory_current = 0;
  size_t memory_peak = 0;
  int bank_count = 0;
};

class SoundSystem {
 public:
  // Takes the current AudioDevice and joins the frame. Idempotent; every other call starts the system too.
  static void Start();
  // The end of a run: stops every sound, unloads every bank and lets go of the device, so that it can be
  // closed (and a recording device finish its file). A later call starts the system afresh.
  static void Close();

  // Loads a bank under `key`. A key that is loaded already counts one more load and reads nothing. Raises
  // BankError for bytes that are no bank.
  static void LoadBank(std::string_view bytes, const std::string& key);
  // Counts one load down and unloads at zero: its instances stop at once and turn invalid. False when no
  // bank has that key.
  static bool UnloadBank(std::string_view key);
  static int LoadCount(std::string_view key);
  static int bankCount();

  // Raises EventNotFound when no loaded bank has that path ("event:/..." or "snapshot:/...").
  static EventId LookupId(std::string_view path);
  // Raises EventNotFound when no loaded bank has the id, also for an id whose bank has gone.
  static EventInstance CreateInstance(EventId id);

  // Buses are known by path whether or not a bank names them, so volumes may be set before any load.
  static void SetBusVolume(std::string_view path, float volume);
  static float BusVolume(std::string_view path);

  static void SetListener(Vector3 position, Vector3 forward, Vector3 up);

  // Advances every instance by `seconds`; the frame calls it with its unscaled time.
  static void Update(float seconds);

  static SoundStats stats();
  static size_t instanceCount();
};

}  // namespace ormo::engine
