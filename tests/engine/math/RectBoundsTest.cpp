/*
 * Pins the edge rules of the 2D Rect and the 3D Bounds, which differ. Rect stores a corner and a
 * size and leaves out its maximum edges, so touching rectangles do not overlap. Bounds is built
 * from a centre and a full size and includes its faces, so touching boxes do intersect. The edge
 * and growth checks change one object step by step, so each expected value depends on the calls
 * before it.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

struct ContainsCase {
  Vector2 point;
  bool inside;
};

// Leaving out the maximum edges means a point on the border of two adjacent rectangles belongs to
// just one of them.
TEST(RectContains, MinEdgesInsideMaxEdgesOutside) {
  const Rect r(1.f, 2.f, 4.f, 3.f);  // x 1..5, y 2..5
  const ContainsCase cases[] = {{{1.f, 2.f}, true},  {{3.f, 3.f}, true},   {{4.999f, 4.999f}, true},
                                {{5.f, 3.f}, false}, {{3.f, 5.f}, false},  {{0.999f, 3.f}, false},
                                {{3.f, 1.9f}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(r.Contains(c.point), c.inside) << ::testing::PrintToString(c.point);
    // The Vector3 overload ignores z, so any depth gives the same answer.
    EXPECT_EQ(r.Contains(Vector3(c.point, 99.f)), c.inside);
  }
}

TEST(RectContains, NegativeSizesNeedAllowInverse) {
  const Rect flipped(5.f, 5.f, -4.f, -3.f);  // the same area as x 1..5, y 2..5
  // With a negative width the plain test asks for x >= 5 and x < 1, which no point meets. Passing
  // true puts the edges in order first.
  EXPECT_FALSE(flipped.Contains(Vector2(3.f, 3.f)));
  EXPECT_TRUE(flipped.Contains(Vector2(3.f, 3.f), true));
  EXPECT_FALSE(flipped.Contains(Vector2(6.f, 3.f), true));
  EXPECT_TRUE(flipped.Overlaps(Rect(2.f, 2.f, 1.f, 1.f), true));
  EXPECT_FALSE(flipped.Overlaps(Rect(2.f, 2.f, 1.f, 1.f)));
}

struct OverlapCase {
  Rect other;
  bool overlaps;
};

TEST(RectOverlaps, InteriorsMustIntersect) {
  const Rect r(0.f, 0.f, 2.f, 2.f);
  // The second and third rows share a whole edge with r and still count as separate.
  const OverlapCase cases[] = {{Rect(1.f, 1.f, 2.f, 2.f), true},   {Rect(2.f, 0.f, 1.f, 2.f), false},
                               {Rect(0.f, -1.f, 2.f, 1.f), false}, {Rect(0.5f, 0.5f, 1.f, 1.f), true},
                               {Rect(-5.f, -5.f, 20.f, 20.f), true}, {Rect(3.f, 3.f, 1.f, 1.f), false}};
  for (const auto& c : cases) {
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
    // Overlap must not depend on which rectangle is asked.
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
  }
}

TEST(RectEdges, SettingAnEdgeKeepsTheOppositeOne) {
  Rect r = Rect::MinMaxRect(1.f, 2.f, 5.f, 8.f);
  EXPECT_EQ(r, Rect(1.f, 2.f, 4.f, 6.f));
  EXPECT_VEC_NEAR(r.center(), Vector2(3.f, 5.f), 0.f);
  // The right edge stays at 5, so the width has to grow from 4 to 5. Writing the corner alone
  // would slide the whole rectangle.
  r.set_xMin(0.f);
  EXPECT_EQ(r.xMax(), 5.f);
  EXPECT_EQ(r.width, 5.f);
  r.set_yMin(4.f);
  EXPECT_EQ(r.yMax(), 8.f);
  r.set_xMax(10.f);
  EXPECT_EQ(r.xMin(), 0.f);
  r.set_center(Vector2::zero());
  // Unlike the edge setters, moving the centre keeps the size of 10 by 4, so the corner becomes
  // (-5, -2).
  EXPECT_EQ(r, Rect(-5.f, -2.f, 10.f, 4.f));
  EXPECT_VEC_NEAR(r.NormalizedToPoint(Vector2(0.5f, 1.f)), Vector2(0.f, 2.f), 0.f);
  // x is (10 + 5) / 10 = 1.5 before clamping to 1.
  EXPECT_VEC_NEAR(r.PointToNormalized(Vector2(10.f, -2.f)), Vector2(1.f, 0.f), 0.f);
}

TEST(BoundsBox, ContainsAndIntersectsIncludeTheFaces) {
  const Bounds b(Vector3(0.f, 1.f, 0.f), Vector3(2.f, 2.f, 2.f));  // -1..1, 0..2, -1..1
  EXPECT_VEC_NEAR(b.min(), Vector3(-1.f, 0.f, -1.f), 0.f);
  EXPECT_VEC_NEAR(b.max(), Vector3(1.f, 2.f, 1.f), 0.f);
  EXPECT_TRUE(b.Contains(Vector3(1.f, 2.f, -1.f)));
  EXPECT_TRUE(b.Contains(Vector3(0.f, 1.f, 0.f)));
  EXPECT_FALSE(b.Contains(Vector3(0.f, 2.01f, 0.f)));
  // This box spans x from 1 to 3 and shares just the face at x = 1; the next one starts at 1.1 and
  // misses.
  EXPECT_TRUE(b.Intersects(Bounds(Vector3(2.f, 1.f, 0.f), Vector3(2.f, 2.f, 2.f))));
  EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.1f, 1.f, 0.f), Vector3(2.f, 2.f, 2.f))));
  EXPECT_TRUE(b.Intersects(Bounds(Vector3(0.f, 1.f, 0.f), Vector3(0.1f, 0.1f, 0.1f))));
}

TEST(BoundsBox, EncapsulateGrowsToHoldPointsAndBoxes) {
  // A zero-size box is still a point at its centre, so the origin stays part of everything it
  // grows into.
  Bounds b(Vector3::zero(), Vector3::zero());
  b.Encapsulate(Vector3(2.f, -1.f, 0.f));
  b.Encapsulate(Vector3(-1.f, 3.f, 0.5f));
  EXPECT_VEC_NEAR(b.min(), Vector3(-1.f, -1.f, 0.f), 1e-6f);
  EXPECT_VEC_NEAR(b.max(), Vector3(2.f, 3.f, 0.5f), 1e-6f);
  // The added box spans 9..11, -1..1 and -1..1, so it raises the maximum x and z and lowers the
  // minimum z.
  b.Encapsulate(Bounds(Vector3(10.f, 0.f, 0.f), Vector3(2.f, 2.f, 2.f)));
  EXPECT_VEC_NEAR(b.max(), Vector3(11.f, 3.f, 1.f), 1e-6f);
  EXPECT_VEC_NEAR(b.min(), Vector3(-1.f, -1.f, -1.f), 1e-6f);
  b.SetMinMax(Vector3(0.f, 0.f, 0.f), Vector3(4.f, 2.f, 6.f));
  EXPECT_VEC_NEAR(b.center, Vector3(2.f, 1.f, 3.f), 0.f);
  EXPECT_VEC_NEAR(b.size(), Vector3(4.f, 2.f, 6.f), 0.f);
  // The amount is added to the full size, so each face moves out by 1 and the box spans (-1, -1,
  // -1) to (5, 3, 7). Moving the minimum next must leave that maximum in place.
  b.Expand(2.f);
  EXPECT_VEC_NEAR(b.size(), Vector3(6.f, 4.f, 8.f), 0.f);
  b.set_min(Vector3(-2.f, -2.f, -2.f));
  EXPECT_VEC_NEAR(b.max(), Vector3(5.f, 3.f, 7.f), 1e-6f);
}

TEST(BoundsBox, ClosestPointClampsOutsidePointsOnly) {
  const Bounds b(Vector3::zero(), Vector3(2.f, 2.f, 2.f));
  EXPECT_VEC_NEAR(b.ClosestPoint(Vector3(0.5f, -0.2f, 0.f)), Vector3(0.5f, -0.2f, 0.f), 0.f);
  // Each axis clamps separately: 5 becomes 1, -3 becomes -1, and 0.5 is already in range.
  EXPECT_VEC_NEAR(b.ClosestPoint(Vector3(5.f, 0.5f, -3.f)), Vector3(1.f, 0.5f, -1.f), 0.f);
  // The nearest point is (1, 1, 0), leaving offsets of 3 and 4. Inside the box the distance is 0.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4.f, 5.f, 0.f)), 9.f + 16.f);
  EXPECT_EQ(b.SqrDistance(Vector3(0.2f, 0.2f, 0.2f)), 0.f);
}

}  // namespace
}  // namespace engine
