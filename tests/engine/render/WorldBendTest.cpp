/*
 * Checks how points are displaced around a pivot, first with one fixed point run through each bend
 * type, then through the service's switches, pivot and reset. The settings are static and shared,
 * so a test sets the ones it depends on and the bend is then computed from whatever is current.
 * The explicit-type call, the call using the current type and the call on a state snapshot must
 * agree exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/WorldBend.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

struct BendCase {
  BendType type;
  Vector3 expected;
};

class WorldBendTest : public rendertest::RenderTest, public ::testing::WithParamInterface<BendCase> {};

// Curvature 20 gives k = 0.002; the point lies (3, 1, 5) from the pivot.
TEST_P(WorldBendTest, EachBendTypeMovesAPointByItsFormula) {
  WorldBend::set_curvature(20.f);
  WorldBend::set_pivot({1, 0, 2});
  const Vector3 point{4, 1, 7};
  const Vector3 bent = WorldBend::BentPosition(point, GetParam().type);
  EXPECT_NEAR(bent.x, GetParam().expected.x, 1e-6f);
  EXPECT_NEAR(bent.y, GetParam().expected.y, 1e-6f);
  EXPECT_NEAR(bent.z, GetParam().expected.z, 1e-6f);

  WorldBend::set_bendType(GetParam().type);
  // Exact equality is meant here: the three routes must give the same floats, while the tolerance
  // above only covers rounding in the expected numbers.
  EXPECT_EQ(WorldBend::BentPosition(point), bent);
  EXPECT_EQ(WorldBend::Bend(point, WorldBend::state()), bent);  // what a shader computes
  EXPECT_EQ(WorldBend::BentPosition({1, 0, 2}), Vector3(1, 0, 2));  // the pivot stays put
}

// With offsets dx = 3 and dz = 5, the bends along z shift by 0.002 * 25 = 0.05, the one along x by
// 0.002 * 9 = 0.018, and the spherical one by 0.002 * (9 + 25) = 0.068.
INSTANTIATE_TEST_SUITE_P(Types, WorldBendTest,
                         ::testing::Values(BendCase{BendType::None, {4, 1, 7}},
                                           BendCase{BendType::DownAlongZ, {4, 0.95f, 7}},
                                           BendCase{BendType::DownAlongX, {4, 0.982f, 7}},
                                           BendCase{BendType::SideAlongZ, {4.05f, 1, 7}},
                                           BendCase{BendType::Spherical, {4, 0.932f, 7}}));

class WorldBendServiceTest : public rendertest::RenderTest {};

TEST_F(WorldBendServiceTest, OffOrFlatLeavesPointsWhereTheyAre) {
  const Vector3 far{30, 2, 80};
  EXPECT_EQ(WorldBend::BentPosition(far), far);  // curvature 0 by default
  WorldBend::set_curvature(20.f);
  EXPECT_NE(WorldBend::BentPosition(far), far);
  WorldBend::set_enabled(false);
  EXPECT_EQ(WorldBend::BentPosition(far), far);
}

TEST_F(WorldBendServiceTest, ThePivotFollowsItsTransformWhileItLives) {
  WorldBend::set_curvature(10.f);
  WorldBend::set_pivot({0, 0, 0});
  GameObject* cam = GameObject::Create("Camera");
  cam->transform().set_position({0, 5, 10});
  WorldBend::set_pivotTransform(&cam->transform());
  EXPECT_EQ(WorldBend::pivot(), Vector3(0, 5, 10));
  EXPECT_EQ(WorldBend::BentPosition({0, 0, 10}), Vector3(0, 0, 10));
  // Curvature 10 gives k = 0.001, and the point is 10 beyond the pivot in z: 0.001 * 100 = 0.1
  // down.
  EXPECT_NEAR(WorldBend::BentPosition({0, 0, 20}).y, -0.1f, 1e-6f);

  DestroyImmediate(cam);
  // With the followed transform destroyed, the pivot falls back to the point set before it.
  EXPECT_EQ(WorldBend::pivot(), Vector3(0, 0, 0));
}

TEST_F(WorldBendServiceTest, BadCurvatureIsRefusedAndResetRestoresDefaults) {
  WorldBend::set_curvature(20.f);
  LogCapture capture;
  WorldBend::set_curvature(std::nanf(""));
  EXPECT_TRUE(capture.Contains("finite", LogLevel::Error));
  // The refused NaN leaves the earlier value in force.
  EXPECT_FLOAT_EQ(WorldBend::curvature(), 20.f);

  WorldBend::set_bendType(BendType::DownAlongX);
  Engine::Reset();
  EXPECT_FLOAT_EQ(WorldBend::curvature(), 0.f);
  EXPECT_EQ(WorldBend::bendType(), BendType::Spherical);
  EXPECT_TRUE(WorldBend::enabled());
}

}  // namespace
