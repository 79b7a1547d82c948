#include "engine/math/math.h"

#include <gmock/gmock.h>

#include "engine/math/color.h"

namespace ormo {
namespace {

MATCHER_P(IsNear, expected, "") { return glm::distance(arg, expected) < 1e-3f; }

TEST(Math, SpaceIsLeftHandedAndEulerAnglesApplyAsZThenXThenY) {
  EXPECT_THAT(Euler(0, 90, 0) * kForward, IsNear(kRight));
  EXPECT_THAT(Euler(90, 90, 90) * kRight,
              IsNear(kRight));  // z lifts it to +y, x tips it to +z, y turns it back
  EXPECT_THAT(LookRotation(kRight) * kForward, IsNear(kRight));
}

TEST(Math, EulerAnglesReadBackPositive) {
  EXPECT_THAT(EulerAngles(Euler(-30, 400, 10)), IsNear(Vector3(330, 40, 10)));
  EXPECT_THAT(EulerAngles(Euler(90, 30, 0)), IsNear(Vector3(90, 30, 0)));
  const Vector3 upright = EulerAngles(LookRotation({-3, 0, -7}));
  EXPECT_EQ(upright.x, 0);
  EXPECT_EQ(upright.z, 0);
}

TEST(Math, DegenerateInputsGiveNumbers) {
  EXPECT_EQ(Normalize(Vector3(1e-7f, 0, 0)), Vector3(0));
  EXPECT_EQ(LookRotation(Vector3(0)), Quaternion());
  EXPECT_THAT(LookRotation(kUp) * kForward, IsNear(kUp));
  EXPECT_THAT(FromToRotation(kUp, -kUp) * kUp, IsNear(-kUp));
  EXPECT_THAT(Slerp(kRight, kRight * 3.f, 0.5f), IsNear(kRight * 2.f));
  EXPECT_EQ(Repeat(5, 0), 0);
  EXPECT_EQ(ToInt(NAN), 0);
  EXPECT_EQ(ToInt(1e30), INT_MAX);
}

TEST(Color, ParsesDigitsAndNamesAndRefusesTheRest) {
  EXPECT_EQ(Color::Parse("#f00"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(Color::Parse("#00ff0000"), (Color{0, 1, 0, 0}));
  EXPECT_EQ(Color::Parse("white"), kWhite);
  for (const char* bad : {"", "#", "#12", "#12345", "#gg0000", "ff0000"})
    EXPECT_FALSE(Color::Parse(bad)) << bad;
}

}  // namespace
}  // namespace ormo
