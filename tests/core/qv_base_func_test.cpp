#include "core/utility/qv_base_func.h"

#include <gmock/gmock.h>

#include <cmath>

#include "core/utility/qv_url.h"

namespace ormo::core {
namespace {

float At(const Matrix4x4& m, int row, int column) { return m[column][row]; }

TEST(QvBaseFuncTest, TimesAndNames) {
  EXPECT_EQ(QvBaseFunc::ConvertSecondsToString(3661), "1:1:1");
  EXPECT_EQ(QvBaseFunc::ConvertSecondsToString(59), "0:0:59");
  EXPECT_EQ(QvBaseFunc::ConvertSecondsToString(25 * 3600), "25:0:0");
  EXPECT_EQ(QvBaseFunc::ConvertSecondsToString(-5), "0:0:0");

  EXPECT_EQ(QvBaseFunc::ConvertFromUnixTimestamp(0), (DateTime{1970, 1, 1, 8, 0, 0}));
  EXPECT_EQ(QvBaseFunc::ConvertFromUnixTimestamp(4294967295u), (DateTime{2106, 2, 7, 14, 28, 15}));
  EXPECT_EQ(QvBaseFunc::ConvertFromUnixTimestamp(951782400u - 8 * 3600), (DateTime{2000, 2, 29, 0, 0, 0}));

  EXPECT_EQ(QvBaseFunc::GetOrgMaterialName("Rock (Instance) (Instance)"), "Rock");
}

TEST(QvBaseFuncTest, BundleNamesOfPaths) {
  struct Case {
    std::string_view url, name;
  };
  for (const Case& c :
       {Case{"ui/login_template.template", "login"}, Case{"a.b/c", "c"}, Case{"icon.png", "icon"},
        Case{"dir\\name.ext", "name"}, Case{"name", "name"}, Case{"map/town_scene.unity", "town"}}) {
    EXPECT_EQ(QvURL::CovertURLToABName(c.url), c.name) << c.url;
  }
}

TEST(QvBaseFuncTest, HeadingsInTheGroundPlane) {
  EXPECT_EQ(QvBaseFunc::Vector3ToAngle({1, 0, 0}), 0);
  EXPECT_EQ(QvBaseFunc::Vector3ToAngle({-1, 0, 0}), 180);
  EXPECT_NEAR(QvBaseFunc::Vector3ToAngle({0, 0, 1}), 90, 1e-4);
  EXPECT_NEAR(QvBaseFunc::Vector3ToAngle({0, 0, -1}), 270, 1e-4);
  const Vector3 ninety = QvBaseFunc::AngleToVecter3(90);
  EXPECT_NEAR(ninety.x, 0, 1e-6);
  EXPECT_NEAR(ninety.z, 1, 1e-6);
}

TEST(QvBaseFuncTest, ViewMatrices) {
  EXPECT_EQ(QvBaseFunc::MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}), Matrix4x4(1));
  const Matrix4x4 rh = QvBaseFunc::MatrixLookAtRH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  EXPECT_EQ(At(rh, 0, 0), -1);
  EXPECT_EQ(At(rh, 1, 1), 1);
  EXPECT_EQ(At(rh, 2, 2), -1);

  // A moved eye: the translation row takes the eye to the origin, for row vectors.
  const Vector3 eye(3, 4, 5);
  const Matrix4x4 view = QvBaseFunc::MatrixLookAtLH(eye, {3, 4, 9}, {0, 2, 0});
  const Vector4 moved = glm::transpose(view) * Vector4(eye, 1);
  EXPECT_EQ(moved, Vector4(0, 0, 0, 1));

  // Degenerate input gives zero axes, not NaN.
  const Matrix4x4 degenerate = QvBaseFunc::MatrixLookAtLH(eye, eye, {0, 1, 0});
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(At(degenerate, r, c), 0);
  }
}

TEST(QvBaseFuncTest, Projections) {
  const Matrix4x4 lh = QvBaseFunc::MatrixPerspectiveFovLH(90, 1, 1, 101);
  EXPECT_NEAR(At(lh, 0, 0), 1, 1e-6);
  EXPECT_NEAR(At(lh, 1, 1), 1, 1e-6);
  EXPECT_FLOAT_EQ(At(lh, 2, 2), 101.0f / 100);
  EXPECT_FLOAT_EQ(At(lh, 3, 2), -101.0f / 100);
  EXPECT_EQ(At(lh, 2, 3), 1);
  EXPECT_EQ(At(lh, 3, 3), 0);
  const Matrix4x4 rh = QvBaseFunc::MatrixPerspectiveFovRH(90, 2, 1, 101);
  EXPECT_NEAR(At(rh, 0, 0), 0.5, 1e-6);
  EXPECT_FLOAT_EQ(At(rh, 2, 2), -101.0f / 100);
  EXPECT_EQ(At(rh, 2, 3), -1);

  const Matrix4x4 ortho = QvBaseFunc::MatrixOrthoLH(4, 2, 1, 5);
  EXPECT_EQ(At(ortho, 0, 0), 0.5f);
  EXPECT_EQ(At(ortho, 1, 1), 1);
  EXPECT_EQ(At(ortho, 2, 2), 0.25f);
  EXPECT_EQ(At(ortho, 3, 2), -0.25f);
  EXPECT_EQ(At(QvBaseFunc::MatrixOrthoRH(4, 2, 1, 5), 2, 2), -0.25f);
  EXPECT_FALSE(std::isfinite(At(QvBaseFunc::MatrixOrthoLH(4, 2, 3, 3), 2, 2)));
}

TEST(QvBaseFuncTest, YiqColourMatrix) {
  const Matrix4x4 identity = QvBaseFunc::GenerateYIQColorMatrix(0, 1, 1);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) EXPECT_NEAR(At(identity, r, c), r == c ? 1 : 0, 1e-6) << r << c;
  }
  EXPECT_NEAR(At(identity, 0, 2), -0.001, 1e-6);
  EXPECT_NEAR(At(identity, 1, 2), -0.001, 1e-6);
  EXPECT_NEAR(At(identity, 2, 2), 1, 1e-6);
  EXPECT_EQ(At(identity, 3, 3), 0);

  const Matrix4x4 grey = QvBaseFunc::GenerateYIQColorMatrix(123, 0, 0.5f);
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(At(grey, 0, c), 0.299f * 0.5f);
    EXPECT_FLOAT_EQ(At(grey, 1, c), 0.587f * 0.5f);
    EXPECT_FLOAT_EQ(At(grey, 2, c), 0.114f * 0.5f);
  }
}

}  // namespace
}  // namespace ormo::core
