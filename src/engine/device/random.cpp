#include "engine/device/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// xoshiro128**: small, fast, and good enough for games; never all zero once seeded through SplitMix.
struct Generator {
  std::mutex mutex;
  uint32_t s[4]{};

  Generator() { Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }

  void Seed(uint64_t seed) {
    for (uint32_t& word : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
  }

  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  uint32_t Next() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }

  // In [0, 1]: 24 bits spread over the closed interval, so that 1 itself can be drawn.
  float Unit() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

  // In [0, bound), without the bias of a plain modulo.
  uint64_t Below(uint64_t bound) {
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % bound);
    for (;;) {
      const uint64_t draw = Next();
      if (draw < limit) return draw % bound;
    }
  }
};

Global<Generator> generator;

// One lock for a whole draw, so that a composite value comes from consecutive numbers of the sequence.
template <class Draw>
auto Locked(Draw&& draw) {
  Generator& g = *generator;
  const std::lock_guard lock(g.mutex);
  return draw(g);
}

Vector3 InsideBall(Generator& g) {
  for (;;) {
    const Vector3 p(g.Unit() * 2 - 1, g.Unit() * 2 - 1, g.Unit() * 2 - 1);
    if (SquaredMagnitude(p) <= 1) return p;
  }
}

}  // namespace

void Random::Seed(int seed) {
  Locked([&](Generator& g) {
    g.Seed(static_cast<uint32_t>(seed));
    return 0;
  });
}

float Random::value() {
  return Locked([](Generator& g) { return g.Unit(); });
}

int Random::Range(int min, int max) {
  if (min == max) return min;
  return Locked([&](Generator& g) {
    if (min < max) {
      const uint64_t span = static_cast<uint64_t>(int64_t{max} - min);
      return static_cast<int>(min + static_cast<int64_t>(g.Below(span)));
    }
    const uint64_t span = static_cast<uint64_t>(int64_t{min} - max);
    return static_cast<int>(int64_t{max} + 1 + static_cast<int64_t>(g.Below(span)));
  });
}

float Random::Range(float min, float max) {
  return Locked([&](Generator& g) {
    const float t = g.Unit();
    // Either end exactly when t is 0 or 1, whatever rounding does in between.
    if (t >= 1) return max;
    return min + (max - min) * t;
  });
}

double Random::RangeOfNumbers(double min, double max) {
  auto whole_int = [](double v) {
    return std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<int>::min() &&
           v <= std::numeric_limits<int>::max();
  };
  if (whole_int(min) && whole_int(max)) return Range(static_cast<int>(min), static_cast<int>(max));
  return Range(static_cast<float>(min), static_cast<float>(max));
}

Vector2 Random::pointInUnitCircle() {
  return Locked([](Generator& g) {
    for (;;) {
      const Vector2 p(g.Unit() * 2 - 1, g.Unit() * 2 - 1);
      if (SquaredMagnitude(p) <= 1) return p;
    }
  });
}

Vector3 Random::pointInUnitBall() {
  return Locked([](Generator& g) { return InsideBall(g); });
}

Vector3 Random::pointOnUnitSphere() {
  return Locked([](Generator& g) {
    // Uniform in height and in angle gives a uniform surface (Archimedes).
    const float z = g.Unit() * 2 - 1;
    const float angle = g.Unit() * kTwoPi;
    const float r = std::sqrt(std::max(0.f, 1 - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
  });
}

Quaternion Random::rotation() {
  return Locked([](Generator& g) {
    // Shoemake's method: a uniform point on the unit sphere in four dimensions.
    const float u1 = g.Unit(), u2 = g.Unit() * kTwoPi, u3 = g.Unit() * kTwoPi;
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
  });
}

}  // namespace ormo::engine
