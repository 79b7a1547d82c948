#include <gmock/gmock.h>

#include <climits>
#include <set>

#include "engine/base/global.h"
#include "engine/device/random.h"

namespace ormo::engine {
namespace {

constexpr int kDraws = 20000;

class RandomTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetGlobals(); }
};

TEST_F(RandomTest, TheSameSeedRepeatsTheSequenceForEveryKindOfDraw) {
  auto draw = [] {
    return std::tuple(Random::Range(0, 1000), Random::value(), Random::Range(-5.f, 5.f),
                      Random::pointInUnitCircle(), Random::pointOnUnitSphere(), Random::rotation());
  };
  Random::Seed(42);
  const auto first = draw();
  const auto second = draw();
  Random::Seed(42);
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(draw(), second);
  Random::Seed(43);
  EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, IntegerRangesExcludeTheirMaximumAndReachEveryOtherValue) {
  struct Case {
    int min, max, low, high;
  };
  for (const Case& c : {Case{0, 4, 0, 3}, Case{-3, 0, -3, -1}, Case{5, 2, 3, 5}, Case{7, 7, 7, 7}}) {
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(Random::Range(c.min, c.max));
    EXPECT_EQ(*seen.begin(), c.low) << c.min << ".." << c.max;
    EXPECT_EQ(*seen.rbegin(), c.high) << c.min << ".." << c.max;
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1));
  }
  // The widest span does not overflow.
  for (int i = 0; i < 100; ++i) EXPECT_NE(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST_F(RandomTest, TheFillerOfEncryptedFramesStaysBelow127) {
  // Bytes from 0 to 126 inclusive, as the network's filler draws them.
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i) seen.insert(Random::Range(0, 127));
  EXPECT_EQ(seen.size(), 127u);
  EXPECT_EQ(*seen.rbegin(), 126);
}

TEST_F(RandomTest, FloatDrawsStayInsideTheirShapes) {
  float low = 1, high = 0;
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::value();
    low = std::min(low, v);
    high = std::max(high, v);
    sum += v;
    const float r = Random::Range(2.f, -2.f);
    ASSERT_GE(r, -2.f);
    ASSERT_LE(r, 2.f);
    ASSERT_LE(SquaredMagnitude(Random::pointInUnitCircle()), 1.f);
    ASSERT_LE(SquaredMagnitude(Random::pointInUnitBall()), 1.f);
    ASSERT_NEAR(glm::length(Random::pointOnUnitSphere()), 1.f, 1e-5f);
    ASSERT_NEAR(glm::length(Random::rotation()), 1.f, 1e-5f);
  }
  EXPECT_GE(low, 0.f);
  EXPECT_LE(high, 1.f);
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
  EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
}

TEST_F(RandomTest, SurfacePointsCoverBothHemispheresEvenly) {
  int above = 0;
  for (int i = 0; i < kDraws; ++i) above += Random::pointOnUnitSphere().y > 0;
  EXPECT_NEAR(static_cast<double>(above) / kDraws, 0.5, 0.02);
}

}  // namespace
}  // namespace ormo::engine
