/*
 * Checks the enemy art layout and the enemy curves, first as shipped and then from small JSON
 * literals. The shipped data is read after an engine reset, and lookups that miss must return a
 * fallback and log an error. The literals go straight to FromJson on local objects, where
 * malformed entries must throw.
 */
#include "game/scenes/EnemyLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace {

TEST(EnemyLayoutTest, TheShippedArtAndCurvesLoadAndAMissingEntryFallsBackWithAnError) {
  engine::Engine::Reset();
  const EnemyLayout& layout = EnemyLayout::Shipped();
  EXPECT_EQ(layout.kinds.size(), 11u);
  EXPECT_GT(layout.Of("_Enemy_Drone").lift, 0.f);
  const engine::AnimationCurve jump = EnemyCurves::Load("Jumper", "jumpCurve", {});
  EXPECT_FLOAT_EQ(jump.Evaluate(0.f), 0.f);
  EXPECT_FLOAT_EQ(jump.Evaluate(1.f), 1.f);

  // Capture starts after the valid lookups, so the two errors counted below belong to the unknown
  // kind and the unknown curve.
  engine::LogCapture log;
  EXPECT_FLOAT_EQ(layout.Of("_Enemy_Nobody").size.y, EnemyLayout::Art{}.size.y);
  const engine::AnimationCurve fallback = EnemyCurves::Load("Jumper", "noSuchCurve", engine::AnimationCurve::Constant(0.f, 1.f, 7.f));
  EXPECT_FLOAT_EQ(fallback.Evaluate(0.5f), 7.f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(EnemyLayoutTest, BadArtOrCurvesAreRefused) {
  const char* badArt[] = {
      R"({"_Enemy_X": {"size": [1, 0, 1]}})",
      R"({"_Enemy_X": {"size": [1, 1]}})",
      R"({"_Enemy_X": {"lift": -1}})",
      R"({"_Enemy_X": {"gunAt": "front"}})",
  };
  for (const char* text : badArt) {
    EnemyLayout layout;
    EXPECT_ANY_THROW(layout.FromJson(nlohmann::json::parse(text))) << text;
  }
  const char* badCurves[] = {R"({"c": []})", R"({"c": [[0]]})", R"({"c": [[0, 1, 2]]})", R"({"c": 3})"};
  for (const char* text : badCurves) {
    EnemyCurves curves;
    EXPECT_ANY_THROW(curves.FromJson(nlohmann::json::parse(text))) << text;
  }
  // A key may have two numbers or four; the three-number key above is refused. The second key here
  // puts the value 2 at time 1.
  EnemyCurves good;
  good.FromJson(nlohmann::json::parse(R"({"c": [[0, 0], [1, 2, 0, 0]]})"));
  EXPECT_FLOAT_EQ(good.curves.at("c").Evaluate(1.f), 2.f);
}

}  // namespace
