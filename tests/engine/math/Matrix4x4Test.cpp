/*
 * Checks Matrix4x4 against results worked out separately: TRS matrices against direct vector and
 * quaternion arithmetic, inverses against the identity, and projections against known corner
 * points. The shared table of position, rotation and scale feeds the build, invert and read-back
 * checks, so a new row there must suit all three. Whole matrices are compared through their
 * largest element difference, while points and vectors use the support header's macros.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

// Reduces sixteen comparisons to the single worst one, so a caller can put one bound on the whole
// matrix.
float MaxElementDifference(const Matrix4x4& a, const Matrix4x4& b) {
  float largest = 0.f;
  for (int i = 0; i < 16; ++i) largest = std::fmax(largest, std::fabs(a.values[i] - b.values[i]));
  return largest;
}

struct TrsCase {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// Keep the scales positive. A zero would make the matrix singular, and a negative one could not be
// read back uniquely, since two flipped axes look the same as a half turn.
const TrsCase kTrsCases[] = {
    {Vector3(1.f, 2.f, 3.f), Quaternion::identity(), Vector3::one()},
    {Vector3(-4.f, 0.5f, 10.f), Quaternion::AngleAxis(90.f, Vector3::up()), Vector3(2.f, 2.f, 2.f)},
    {Vector3(0.f, -3.f, 7.f), Quaternion::Euler(30.f, 45.f, -60.f), Vector3(1.f, 3.f, 0.5f)},
    {Vector3::zero(), Quaternion::Euler(170.f, -20.f, 5.f), Vector3(0.25f, 4.f, 1.f)},
};

TEST(Matrix4x4Trs, TransformsPointsAsScaleThenRotateThenMove) {
  const Vector3 points[] = {Vector3::zero(), Vector3(1.f, 0.f, 0.f), Vector3(0.5f, -2.f, 3.f)};
  for (const auto& c : kTrsCases) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    for (const Vector3& p : points) {
      // Scale is applied along the object's own axes before the rotation; with unequal scales any
      // other order gives a different point.
      const Vector3 expected = c.position + c.rotation * Vector3::Scale(c.scale, p);
      EXPECT_VEC_NEAR(m.MultiplyPoint(p), expected, 1e-5f);
      EXPECT_VEC_NEAR(m.MultiplyPoint3x4(p), expected, 1e-5f);
      // Directions ignore the translation, so position is left out of the expected value.
      EXPECT_VEC_NEAR(m.MultiplyVector(p), c.rotation * Vector3::Scale(c.scale, p), 1e-5f);
    }
    // The rightmost factor acts on the point first, which matches the scale, rotate, move order.
    const Matrix4x4 composed =
        Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) * Matrix4x4::Scale(c.scale);
    EXPECT_LT(MaxElementDifference(m, composed), 1e-5f);
  }
}

TEST(Matrix4x4Trs, InverseUndoesTheTransform) {
  for (const auto& c : kTrsCases) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    const Matrix4x4 inv = m.inverse();
    // Both products are checked, as float error can differ between the two sides.
    EXPECT_LT(MaxElementDifference(m * inv, Matrix4x4::identity()), 1e-5f);
    EXPECT_LT(MaxElementDifference(inv * m, Matrix4x4::identity()), 1e-5f);
    const Vector3 p(3.f, -1.f, 2.f);
    // The tolerance is wider because the point passes through two transforms, each adding rounding
    // error.
    EXPECT_VEC_NEAR(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
  }
}

TEST(Matrix4x4Trs, RecoversPositionRotationAndScale) {
  for (const auto& c : kTrsCases) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    // The position is copied into the last column without arithmetic, so it must come back
    // exactly.
    EXPECT_VEC_NEAR(m.GetPosition(), c.position, 0.f);
    // The upper 3x3 mixes rotation with scale, so the scale has to be divided out before a
    // rotation can be read; the rows with unequal scales depend on this.
    EXPECT_SAME_ROTATION(m.rotation(), c.rotation);
    EXPECT_VEC_NEAR(m.lossyScale(), c.scale, 1e-5f);
  }
}

TEST(Matrix4x4Algebra, SingularMatricesInvertToZeroAndDeterminantsAreSigned) {
  const Matrix4x4 flat = Matrix4x4::Scale(Vector3(1.f, 0.f, 1.f));
  // A scale of 0 on y flattens space and cannot be undone. The answer is the zero matrix, not an
  // exception or infinities.
  EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
  EXPECT_EQ(flat.determinant(), 0.f);
  EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2.f, 3.f, 4.f)).determinant(), 24.f);
  // A default matrix is the identity, so setting these two rows swaps x and y. That mirrors space,
  // giving determinant -1, and the matrix is its own inverse.
  Matrix4x4 swapped;
  swapped.SetRow(0, Vector4(0.f, 1.f, 0.f, 0.f));
  swapped.SetRow(1, Vector4(1.f, 0.f, 0.f, 0.f));
  EXPECT_FLOAT_EQ(swapped.determinant(), -1.f);
  EXPECT_LT(MaxElementDifference(swapped.inverse(), swapped), 1e-6f);
  // A matrix that needs row exchanges to invert.
  const Matrix4x4 mixed(Vector4(0.f, 2.f, 0.f, 0.f), Vector4(1.f, 0.f, 0.f, 0.f),
                        Vector4(0.f, 0.f, 0.f, 3.f), Vector4(0.f, 0.f, 5.f, 1.f));
  EXPECT_LT(MaxElementDifference(mixed * mixed.inverse(), Matrix4x4::identity()), 1e-6f);
  // The matrix splits into two 2x2 blocks: (0 * 0 - 2 * 1) * (0 * 1 - 3 * 5) = -2 * -15 = 30. Each
  // row exchange during elimination must flip the sign for this to come out positive.
  EXPECT_FLOAT_EQ(mixed.determinant(), 30.f);
}

TEST(Matrix4x4Layout, IsColumnMajorWithRowColumnAccess) {
  const Matrix4x4 t = Matrix4x4::Translate(Vector3(1.f, 2.f, 3.f));
  // The flat index is row + 4 * column, so row 0 of column 3 is at 12.
  EXPECT_EQ(t.values[12], 1.f);
  EXPECT_EQ(t.values[13], 2.f);
  EXPECT_EQ(t.values[14], 3.f);
  EXPECT_EQ(t.m(0, 3), 1.f);
  EXPECT_EQ(t(2, 3), 3.f);
  EXPECT_EQ(t[13], 2.f);
  EXPECT_VEC_NEAR(t.GetColumn(3), Vector4(1.f, 2.f, 3.f, 1.f), 0.f);
  EXPECT_VEC_NEAR(t.GetRow(0), Vector4(1.f, 0.f, 0.f, 1.f), 0.f);
  EXPECT_VEC_NEAR(t.transpose().GetRow(3), Vector4(1.f, 2.f, 3.f, 1.f), 0.f);

  Matrix4x4 m;
  m.SetColumn(1, Vector4(5.f, 6.f, 7.f, 8.f));
  EXPECT_EQ(m.m(2, 1), 7.f);
  // Element access returns a reference into the matrix, so the write lands in values[3 + 4 * 0].
  m(3, 0) = 9.f;
  EXPECT_EQ(m.values[3], 9.f);
  EXPECT_TRUE(Matrix4x4().isIdentity());
  EXPECT_FALSE(m.isIdentity());
  // Row and column must be checked separately. Row 4 of column 0 maps to flat index 4, which is
  // inside the array but belongs to row 0 of column 1.
  EXPECT_THROW(m.m(4, 0), std::out_of_range);
  EXPECT_THROW(m.m(0, -1), std::out_of_range);
  EXPECT_THROW(m[16], std::out_of_range);
  EXPECT_THROW(m.GetColumn(4), std::out_of_range);
}

TEST(Matrix4x4Algebra, ProductComposesRightToLeft) {
  const Matrix4x4 a = Matrix4x4::TRS(Vector3(1.f, 0.f, 0.f), Quaternion::Euler(0.f, 90.f, 0.f),
                                     Vector3::one());
  const Matrix4x4 b = Matrix4x4::TRS(Vector3(0.f, 0.f, 2.f), Quaternion::identity(),
                                     Vector3(2.f, 2.f, 2.f));
  const Vector3 p(1.f, 1.f, 1.f);
  // b doubles the point and moves it to (2, 2, 4); a then yaws it to (4, 2, -2) and moves it to
  // (5, 2, -2). Applying a first would end elsewhere.
  EXPECT_VEC_NEAR((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-5f);
  EXPECT_VEC_NEAR(a * Vector4(p, 1.f), Vector4(a.MultiplyPoint3x4(p), 1.f), 1e-5f);
}

TEST(Matrix4x4Projection, PerspectiveMapsNearAndFarPlanesToClipDepth) {
  const Matrix4x4 p = Matrix4x4::Perspective(90.f, 2.f, 0.5f, 100.f);
  // The camera looks down negative z, so a plane at distance 0.5 is at z = -0.5. Clip depth runs
  // from -1 at the near plane to 1 at the far plane.
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0.f, 0.f, -0.5f)).z, -1.f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0.f, 0.f, -100.f)).z, 1.f, 1e-4f);
  // 90 degrees vertical: the top edge at distance d is at y = d; aspect 2 widens x.
  EXPECT_VEC_NEAR(p.MultiplyPoint(Vector3(20.f, 10.f, -10.f)).xy(), Vector2(1.f, 1.f), 1e-5f);
  const Vector4 clip = p * Vector4(0.f, 0.f, -10.f, 1.f);
  // w carries the distance in front of the camera, and dividing by it makes far things smaller.
  EXPECT_FLOAT_EQ(clip.w, 10.f);
}

TEST(Matrix4x4Projection, OrthoMapsTheBoxToTheUnitCube) {
  // Near and far are distances, so 1 and 11 stand for z = -1 and z = -11. The box centre is then
  // (0, 2, -6), which must map to the origin.
  const Matrix4x4 o = Matrix4x4::Ortho(-4.f, 4.f, -2.f, 6.f, 1.f, 11.f);
  EXPECT_VEC_NEAR(o.MultiplyPoint(Vector3(-4.f, -2.f, -1.f)), Vector3(-1.f, -1.f, -1.f), 1e-6f);
  EXPECT_VEC_NEAR(o.MultiplyPoint(Vector3(4.f, 6.f, -11.f)), Vector3(1.f, 1.f, 1.f), 1e-6f);
  EXPECT_VEC_NEAR(o.MultiplyPoint(Vector3(0.f, 2.f, -6.f)), Vector3::zero(), 1e-6f);
}

TEST(Matrix4x4Projection, LookAtPlacesAnObjectFacingTheTarget) {
  const Vector3 from(1.f, 5.f, -3.f);
  const Vector3 to(4.f, 1.f, -3.f);
  const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
  EXPECT_VEC_NEAR(m.MultiplyPoint3x4(Vector3::zero()), from, 1e-6f);
  // The offset (3, -4, 0) has length 5, so five units along the object's own forward axis reach
  // the target. Here the object faces along positive z, unlike the projections above.
  EXPECT_VEC_NEAR(m.MultiplyPoint3x4(Vector3::forward() * 5.f), to, 1e-5f);
  EXPECT_GT(m.MultiplyVector(Vector3::up()).y, 0.f);
  // Its inverse brings the target onto the view axis.
  EXPECT_VEC_NEAR(m.inverse().MultiplyPoint3x4(to), Vector3(0.f, 0.f, 5.f), 1e-5f);
}

TEST(Matrix4x4Algebra, MultiplyPointDividesByW) {
  Matrix4x4 m;
  m.SetRow(3, Vector4(0.f, 0.f, 0.f, 2.f));
  // The bottom row makes w = 2, which halves the result. MultiplyPoint3x4 skips that row and suits
  // matrices whose bottom row is (0, 0, 0, 1).
  EXPECT_VEC_NEAR(m.MultiplyPoint(Vector3(2.f, 4.f, 6.f)), Vector3(1.f, 2.f, 3.f), 0.f);
  EXPECT_VEC_NEAR(m.MultiplyPoint3x4(Vector3(2.f, 4.f, 6.f)), Vector3(2.f, 4.f, 6.f), 0.f);
}

}  // namespace
}  // namespace engine
