/*
 * Checks how a curve turns a time into a value and how it keeps its list of keys in order.
 * Evaluation clamps outside the first and last key and otherwise blends the two neighbouring keys
 * with a cubic shaped by their tangents. That search for neighbours depends on keys being sorted
 * with unique finite times, which the key tests check for construction, adding, moving and
 * removing.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

struct SampleCase {
  float time, expected;
};

// All samples share one assertion, so the time is added to the message to tell which one failed.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<SampleCase> samples) {
  for (const auto& s : samples) {
    EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << "at t = " << s.time;
  }
}

TEST(AnimationCurveEvaluate, EmptyAndSingleKeyCurves) {
  ExpectSamples(AnimationCurve(), {{-1.f, 0.f}, {0.f, 0.f}, {5.f, 0.f}});
  // With a single key there is no segment, so its tangents 3 and -3 have no effect and the value
  // is 7 everywhere.
  ExpectSamples(AnimationCurve({Keyframe(2.f, 7.f, 3.f, -3.f)}), {{-10.f, 7.f}, {2.f, 7.f}, {99.f, 7.f}});
}

TEST(AnimationCurveEvaluate, ClampsOutsideTheKeys) {
  const AnimationCurve curve = AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f);
  ExpectSamples(curve, {{-5.f, 10.f}, {1.f, 10.f}, {3.f, 20.f}, {1e9f, 20.f}});
  // A NaN time gives the first key's value instead of spreading NaN into the result.
  EXPECT_EQ(curve.Evaluate(std::nanf("")), 10.f);
}

TEST(AnimationCurveEvaluate, FactoriesShapeTheSegment) {
  ExpectSamples(AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f), {{1.5f, 12.5f}, {2.f, 15.f}, {2.5f, 17.5f}});
  // Flat ends give the smoothstep shape.
  ExpectSamples(AnimationCurve::EaseInOut(0.f, 0.f, 2.f, 4.f),
                {{0.5f, 4.f * 0.15625f}, {1.f, 2.f}, {1.5f, 4.f * 0.84375f}});
  ExpectSamples(AnimationCurve::Constant(0.f, 5.f, 3.f), {{0.f, 3.f}, {2.5f, 3.f}, {6.f, 3.f}});
  // Equal start and end times would make two keys at one time. The first is kept, so the value is
  // 1 and not 9.
  const AnimationCurve point = AnimationCurve::Linear(2.f, 1.f, 2.f, 9.f);
  EXPECT_EQ(point.length(), 1);
  EXPECT_EQ(point.Evaluate(5.f), 1.f);
}

TEST(AnimationCurveEvaluate, TangentsAreSlopesPerUnitOfTime) {
  // Over a span of 2 an out-slope of 1 adds 0.125 * 2 at the midpoint; ignoring the span gives 0.625.
  const AnimationCurve curve({Keyframe(0.f, 0.f, 0.f, 1.f), Keyframe(2.f, 1.f, 0.f, 0.f)});
  ExpectSamples(curve, {{1.f, 0.75f}});
  // An in-slope at the far key pulls the other way.
  const AnimationCurve pulled({Keyframe(0.f, 0.f, 0.f, 0.f), Keyframe(2.f, 1.f, 1.f, 0.f)});
  // The midpoint without slopes is 0.5, and an in-slope of 1 over a span of 2 takes away 0.125 *
  // 2, leaving 0.25.
  ExpectSamples(pulled, {{1.f, 0.25f}});
  // Three keys: each segment uses its own ends.
  const AnimationCurve hill({Keyframe(0.f, 0.f), Keyframe(1.f, 1.f), Keyframe(3.f, 0.f)});
  // Time 2.5 lies three quarters into the segment from 1 to 3, where the smoothstep is 0.84375, so
  // the falling side gives 1 - 0.84375 = 0.15625.
  ExpectSamples(hill, {{0.5f, 0.5f}, {1.f, 1.f}, {2.f, 0.5f}, {2.5f, 0.15625f}});
}

TEST(AnimationCurveEvaluate, InfiniteTangentHoldsTheValueUntilTheNextKey) {
  // One infinite tangent is enough to make a step: the first segment has it on its left key, the
  // second on its right key.
  const AnimationCurve steps({Keyframe(0.f, 1.f, 0.f, Mathf::Infinity), Keyframe(1.f, 5.f),
                              Keyframe(2.f, 9.f, Mathf::Infinity, 0.f)});
  ExpectSamples(steps, {{0.5f, 1.f}, {0.999f, 1.f}, {1.f, 5.f}, {1.5f, 5.f}, {2.f, 9.f}});
}

TEST(AnimationCurveKeys, KeysAreSortedAndTimesUnique) {
  // Five keys go in and three remain: the second key at time 1 loses to the earlier one, and the
  // key with a NaN time is dropped.
  const AnimationCurve curve({Keyframe(3.f, 30.f), Keyframe(1.f, 10.f), Keyframe(2.f, 20.f),
                              Keyframe(1.f, 99.f), Keyframe(std::nanf(""), 5.f)});
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve[0], Keyframe(1.f, 10.f));
  EXPECT_EQ(curve[1].time, 2.f);
  EXPECT_EQ(curve[2].time, 3.f);
  EXPECT_THROW(curve[3], std::out_of_range);
}

TEST(AnimationCurveKeys, AddMoveAndRemove) {
  AnimationCurve curve;
  // AddKey() returns the index where the key landed after sorting, so time 0 goes in front of time
  // 2 and time 1 between them. A taken or infinite time gives -1 and changes nothing.
  EXPECT_EQ(curve.AddKey(2.f, 20.f), 0);
  EXPECT_EQ(curve.AddKey(Keyframe(0.f, 0.f)), 0);
  EXPECT_EQ(curve.AddKey(1.f, 10.f), 1);
  EXPECT_EQ(curve.AddKey(1.f, 55.f), -1);
  EXPECT_EQ(curve.AddKey(Mathf::Infinity, 1.f), -1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.Evaluate(1.f), 10.f);

  // The times 0, 1, 2 become 1, 2, 5, so the moved key ends at index 2. The calls below use these
  // new indices.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(5.f, 50.f)), 2);
  EXPECT_EQ(curve.keys().back(), Keyframe(5.f, 50.f));
  EXPECT_EQ(curve.MoveKey(0, Keyframe(2.f, 0.f)), -1);  // time taken by another key
  EXPECT_EQ(curve.MoveKey(1, Keyframe(2.f, 21.f)), 1);  // same key, new value
  EXPECT_EQ(curve[1].value, 21.f);
  EXPECT_EQ(curve.MoveKey(7, Keyframe(9.f, 0.f)), -1);

  curve.RemoveKey(0);
  // Indices outside the list are ignored, so only the key at time 1 has been removed.
  curve.RemoveKey(-1);
  curve.RemoveKey(10);
  ASSERT_EQ(curve.length(), 2);
  EXPECT_EQ(curve[0].time, 2.f);
}

}  // namespace
}  // namespace engine
