/*
 * Checks easing curves, hex colour parsing, clamping of a point to a stage corridor and queries
 * about the active scene. The first two are plain tables of input and result. The other two depend
 * on engine state, so they reset the engine before and after. The clamp fixture builds a manager
 * with an inactive and an active stage plus edges for some rows, and two of its tests take part of
 * that setup away to see which limits remain.
 */
#include "game/foundation/Utils.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/stage/StageManager.h"

using engine::Color;
using engine::Vector3;

namespace {

// Expected values at t = 0.25, 0.5 and 1; the value at 0 needs no field because each curve must
// start at 0.
struct LerpCase {
  LerpType type;
  float quarter, half, one;
};

class GetLerpTime : public testing::TestWithParam<LerpCase> {};

// Results are compared within 1e-6 because the table holds seven decimals, while the curves yield
// full float values.
TEST_P(GetLerpTime, EasesBetweenZeroAndOne) {
  const LerpCase& c = GetParam();
  EXPECT_NEAR(Utils::GetLerpTime(0.f, c.type), 0.f, 1e-6f);
  EXPECT_NEAR(Utils::GetLerpTime(0.25f, c.type), c.quarter, 1e-6f);
  EXPECT_NEAR(Utils::GetLerpTime(0.5f, c.type), c.half, 1e-6f);
  EXPECT_NEAR(Utils::GetLerpTime(1.f, c.type), c.one, 1e-6f);
}

// The numbers follow simple formulas: EaseOut is sin(t * pi / 2), EaseIn is 1 - cos(t * pi / 2),
// and each one's Exponential variant is its square, so 0.3826835 squared gives 0.1464466.
// SmoothStep is t * t * (3 - 2t), which at 0.25 is 0.0625 * 2.5 = 0.15625.
INSTANTIATE_TEST_SUITE_P(Curves, GetLerpTime,
                         testing::Values(LerpCase{LerpType::EaseOut, 0.3826835f, 0.7071068f, 1.f},
                                         LerpCase{LerpType::EaseIn, 0.0761205f, 0.2928932f, 1.f},
                                         LerpCase{LerpType::Exponential, 0.0625f, 0.25f, 1.f},
                                         LerpCase{LerpType::EaseOutExponential, 0.1464466f, 0.5f, 1.f},
                                         LerpCase{LerpType::EaseInExponential, 0.0057943f, 0.0857864f, 1.f},
                                         LerpCase{LerpType::SmoothStep, 0.15625f, 0.5f, 1.f},
                                         LerpCase{LerpType::SmootherStep, 0.1035156f, 0.5f, 1.f},
                                         // An unknown type leaves t as it is.
                                         LerpCase{static_cast<LerpType>(42), 0.25f, 0.5f, 1.f}));

struct HexCase {
  const char* text;
  Color color;
};

class HexToColor : public testing::TestWithParam<HexCase> {};

TEST_P(HexToColor, ReadsBytesAndOptionalAlpha) {
  const Color c = Utils::HexToColor(GetParam().text);
  const Color& want = GetParam().color;
  EXPECT_FLOAT_EQ(c.r, want.r);
  EXPECT_FLOAT_EQ(c.g, want.g);
  EXPECT_FLOAT_EQ(c.b, want.b);
  EXPECT_FLOAT_EQ(c.a, want.a);
}

// Both prefixes are dropped, even when they come together, and digits of either case are read.
// Each pair is a byte divided by 255: 7B is 7 * 16 + 11 = 123. Surplus digits are ignored and
// leave alpha at 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexToColor,
    testing::Values(HexCase{"#FF000080", {1.f, 0.f, 0.f, 128.f / 255.f}}, HexCase{"0x00FF00", {0.f, 1.f, 0.f, 1.f}},
                    HexCase{"7BDBE7", {123.f / 255.f, 219.f / 255.f, 231.f / 255.f, 1.f}},
                    HexCase{"f3d300", {243.f / 255.f, 211.f / 255.f, 0.f, 1.f}},
                    // Alpha only for exactly eight digits.
                    HexCase{"FFAABBC", {1.f, 170.f / 255.f, 187.f / 255.f, 1.f}},
                    HexCase{"FFAABBCCDD", {1.f, 170.f / 255.f, 187.f / 255.f, 1.f}},
                    HexCase{"0x#12345678", {18.f / 255.f, 52.f / 255.f, 86.f / 255.f, 120.f / 255.f}}));

TEST(HexToColorFailure, BadTextIsLoggedAndGivesWhite) {
  // "12 456" has the right length but a space among the digits. "FFAABBZZ" shows that a bad alpha
  // pair spoils the whole colour, although red, green and blue could be read.
  for (const char* text : {"", "#F3D30", "GG0000", "12 456", "FFAABBZZ", "0x0x"}) {
    // A fresh capture for each text keeps the error of one row from satisfying the check of the
    // next.
    engine::LogCapture log;
    const Color c = Utils::HexToColor(text);
    EXPECT_TRUE(log.Contains("HexToColor", engine::LogLevel::Error)) << text;
    EXPECT_EQ(c, Color::white()) << text;
  }
}

class ClampLimitsTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    manager = engine::GameObject::Create("StageManager")->AddComponent<StageManager>();
    // The inactive stage comes first and covers z = -7, so code that took the first stage instead
    // of the active one would leave that point alone and fail the second row below.
    auto inactive = std::make_unique<Stage>();
    inactive->startPosition = Vector3(0, 0, -40);
    inactive->endPosition = Vector3(0, 0, -1);
    auto active = std::make_unique<Stage>();
    active->startPosition = Vector3(0, 0, -1);
    active->endPosition = Vector3(0, 0, 20);
    active->isActive = true;
    manager->stages.push_back(std::move(inactive));
    manager->stages.push_back(std::move(active));
    // Keys are whole z rows and values the left and right edge. A point must stay one unit inside,
    // so row -1 allows x from -1 to 1 and row 5 from -2 to 3.
    manager->stageEdges[-1] = {-2, 2};
    manager->stageEdges[5] = {-3, 4};
    manager->stageEdges[6] = {0, 1};  // too narrow: both bounds apply
  }
  void TearDown() override { engine::Engine::Reset(); }

  StageManager* manager = nullptr;
};

TEST_F(ClampLimitsTest, KeepsThePointInsideTheActiveCorridor) {
  struct Case {
    Vector3 in, out;
  };
  // In row 6 the bounds cross, 0 + 1 = 1 on the left and 1 - 1 = 0 on the right, and x = 5 ends at
  // 1. The last row needs a true floor: cutting -0.5 toward zero would look up row 0, which has no
  // edges, and leave x at 5.
  const Case cases[] = {
      {{0, 0, 25}, {0, 0, 19}},        // beyond the end less one; row 19 has no edges
      {{0, 0, -7}, {0, 0, -1}},        // before the start
      {{10, 3, 5.5f}, {3, 3, 5.5f}},   // right edge less one
      {{-10, 0, 5}, {-2, 0, 5}},       // left edge plus one
      {{-2, 0, 5}, {-2, 0, 5}},        // on the left bound
      {{0.5f, 0, 5.2f}, {0.5f, 0, 5.2f}},
      {{100, 0, 7}, {100, 0, 7}},      // a row without edges changes only z
      {{5, 0, 6.9f}, {1, 0, 6.9f}},    // the left bound wins
      {{5, 0, -0.5f}, {1, 0, -0.5f}},  // row floor(-0.5) = -1
  };
  for (const Case& c : cases) {
    Vector3 v = c.in;
    Utils::ClampLimits(v);
    EXPECT_EQ(v, c.out) << c.in.x << "," << c.in.z;
  }
}

TEST_F(ClampLimitsTest, WithoutAnActiveStageOnlyTheEdgesApply) {
  for (auto& stage : manager->stages) stage->isActive = false;
  Vector3 v(10, 0, 5);
  Utils::ClampLimits(v);
  EXPECT_EQ(v, Vector3(3, 0, 5));
  // With no active stage nothing limits z, and row 500 has no edges, so the point stays put.
  Vector3 far(10, 0, 500);
  Utils::ClampLimits(far);
  EXPECT_EQ(far, Vector3(10, 0, 500));
}

TEST_F(ClampLimitsTest, WithoutAStageManagerNothingChanges) {
  // The immediate form is needed because the clamp below runs in the same frame and must already
  // find no manager.
  engine::DestroyImmediate(manager->gameObject());
  Vector3 v(10, 0, 500);
  Utils::ClampLimits(v);
  EXPECT_EQ(v, Vector3(10, 0, 500));
}

TEST(SceneTests, FollowTheActiveScenesBuildIndex) {
  engine::Engine::Reset();
  // The queries go by build index, not by name: index 0 is called "start" here, yet it is the one
  // InSplash answers to.
  engine::SceneManager::RegisterScene(0, "start", [](engine::Scene&) {});
  engine::SceneManager::RegisterScene(1, "menu", [](engine::Scene&) {});
  engine::SceneManager::RegisterScene(2, "game", [](engine::Scene&) {});
  struct Case {
    int scene;
    bool splash, menu, game;
  };
  for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{2, false, false, true}}) {
    engine::SceneManager::LoadScene(c.scene);
    // Gives the requested load a frame to take effect before the active scene is asked about.
    engine::Engine::Step(0.1f);
    EXPECT_EQ(Utils::InSplash(), c.splash) << c.scene;
    EXPECT_EQ(Utils::InMenu(), c.menu) << c.scene;
    EXPECT_EQ(Utils::InGame(), c.game) << c.scene;
  }
  engine::Engine::Reset();
}

}  // namespace
