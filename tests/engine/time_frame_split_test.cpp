// The frame split charges each stretch of time to exactly one part: a mark inside another takes its own
// time out of the outer one, and the parts always add up to the time measured.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/time/frame_split.h"

namespace ormo::engine {
namespace {

using Part = FrameSplit::Part;
using std::chrono::milliseconds;

double Sum() {
  return FrameSplit::Seconds(Part::kFramework) + FrameSplit::Seconds(Part::kScripts) +
         FrameSplit::Seconds(Part::kDrawing);
}

TEST(FrameSplitTest, NestedMarksChargeOnlyThemselvesAndThePartsAddUp) {
  const auto began = std::chrono::steady_clock::now();
  FrameSplit::Start();
  {
    const FrameSplit::Mark scripts(Part::kScripts);
    std::this_thread::sleep_for(milliseconds(3));
    {
      const FrameSplit::Mark drawing(Part::kDrawing);
      std::this_thread::sleep_for(milliseconds(20));
    }
  }
  std::this_thread::sleep_for(milliseconds(3));
  FrameSplit::Stop();
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  EXPECT_GE(FrameSplit::Seconds(Part::kDrawing), 0.020);
  EXPECT_GE(FrameSplit::Seconds(Part::kScripts), 0.003);
  EXPECT_GE(FrameSplit::Seconds(Part::kFramework), 0.003);
  // The drawing inside the script mark is not the script's.
  EXPECT_LT(FrameSplit::Seconds(Part::kScripts), elapsed - FrameSplit::Seconds(Part::kDrawing) - 0.002);
  EXPECT_LE(Sum(), elapsed);
}

TEST(FrameSplitTest, MarksWhileStoppedChargeNothingAndAMarkOutlivingStopIsHarmless) {
  FrameSplit::Start();
  FrameSplit::Stop();
  const double before = Sum();
  {
    const FrameSplit::Mark scripts(Part::kScripts);
    std::this_thread::sleep_for(milliseconds(2));
  }
  EXPECT_EQ(Sum(), before);

  FrameSplit::Start();
  {
    const FrameSplit::Mark drawing(Part::kDrawing);
    FrameSplit::Stop();
  }
  FrameSplit::Start();
  std::this_thread::sleep_for(milliseconds(2));
  // A fresh start charges the framework again, not the part of the mark that ended after the stop.
  EXPECT_GE(FrameSplit::Seconds(Part::kFramework), 0.002);
  EXPECT_EQ(FrameSplit::Seconds(Part::kDrawing), 0);
  FrameSplit::Stop();
}

}  // namespace
}  // namespace ormo::engine
