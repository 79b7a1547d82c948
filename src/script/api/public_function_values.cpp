// PublicFunction: colours and bits from numbers, reachability and the battery.
#include <cmath>
#include <cstdint>

#include "core/device/device_info.h"
#include "script/api/public_function.h"

namespace ormo::script {
namespace {

// Turns script numbers, which arrive as doubles, into 32-bit words, then does bit operations or
// splits out colour channels on them; network and battery queries pass straight to DeviceInfo.
constexpr double kWord = 4294967296.0;  // 2^32
constexpr float kByteMax = 255;

// The number modulo 2^32; anything that is not a finite number is 0.
uint32_t Word(double value) {
  if (!std::isfinite(value)) return 0;
  double rest = std::fmod(std::trunc(value), kWord);
  // fmod keeps the sign of its input, so -1 becomes 4294967295, the word with all bits set.
  if (rest < 0) rest += kWord;
  return static_cast<uint32_t>(rest);
}

// Words from 2^31 up come out negative: 4294967295 gives -1.
int Signed(uint32_t word) { return static_cast<int>(word); }

float Channel(uint32_t word, int shift) { return static_cast<float>((word >> shift) & 0xFF) / kByteMax; }

}  // namespace

// The bytes run red, green, blue, alpha from the top: 0xFF800040 gives 1, about 0.502, 0 and about
// 0.251.
Color PublicFunction::HexColor(double hex) {
  const uint32_t word = Word(hex);
  return {Channel(word, 24), Channel(word, 16), Channel(word, 8), Channel(word, 0)};
}

int PublicFunction::And(double a, double b) { return Signed(Word(a) & Word(b)); }
int PublicFunction::Or(double a, double b) { return Signed(Word(a) | Word(b)); }
int PublicFunction::Xor(double a, double b) { return Signed(Word(a) ^ Word(b)); }

int PublicFunction::GetNetwork() { return core::DeviceInfo::GetNetworkReachabilityType(); }

float PublicFunction::GetBetteryLevel() { return core::DeviceInfo::GetBetteryLevel(); }

}  // namespace ormo::script
