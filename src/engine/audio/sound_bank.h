// A sound bank as packed: the encoded sounds, the events that play them, the mix snapshots and the buses
// they name.
//
// The bytes are "OSB1", a 32-bit little-endian header size, a JSON header and the sounds' encoded files one
// after another. Reading checks every size, index and number, so bytes from a damaged or hostile package
// raise BankError and never reach the decoder out of bounds. Plain data; any thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/math/math.h"

namespace ormo::engine {

class BankError : public Error {
 public:
  using Error::Error;
};

struct BankSound {
  std::string name;
  std::string bytes;  // the encoded file: WAV, FLAC or Ogg Vorbis
  float length = 0;   // seconds
};

// A curve from a parameter's value to a factor: points by ascending value, straight lines between them,
// held beyond the ends. No points means a factor of 1.
using BankCurve = std::vector<Vector2>;

struct BankParameter {
  std::string name;
  float minimum = 0;
  float maximum = 1;
  float initial = 0;
  BankCurve volume;
  BankCurve pitch;
};

struct BankEvent {
  std::string path;         // "event:/ui/click"
  std::vector<int> sounds;  // indices into the bank's sounds; each start takes the next in turn
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  bool spatial = false;
  float min_distance = 1;   // full volume up to here
  float max_distance = 40;  // no further attenuation beyond here
  float fade_in = 0;        // seconds
  float fade_out = 0;       // seconds of a stop that allows fading out
  std::string bus;          // a VCA path ("vca:/sfx"); empty for none
  std::vector<BankParameter> parameters;
  float length = 0;  // seconds: the longest of its sounds
};

struct BankSnapshot {
  std::string path;  // "snapshot:/Open UI"
  float fade_in = 0;
  float fade_out = 0;
  std::vector<std::pair<std::string, float>> buses;  // VCA path -> volume factor at full intensity
};

struct SoundBankData {
  std::vector<BankSound> sounds;
  std::vector<BankEvent> events;
  std::vector<BankSnapshot> snapshots;
  std::vector<std::string> buses;
};

SoundBankData ReadSoundBank(std::string_view bytes);
std::string WriteSoundBank(const SoundBankData& bank);

// The factor of a curve at a value.
float EvaluateCurve(const BankCurve& curve, float value);

}  // namespace ormo::engine
