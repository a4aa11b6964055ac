/*
 * Lets the math tests compare vectors and rotations in one assertion with a readable failure
 * message. The two macros at the end pass the values and their source text to the check functions,
 * which measure the difference and print both sides through the PrintTo() overloads.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// GoogleTest finds these overloads through the namespace of the argument, so they must stay in
// engine beside the types. Without them a failure would print raw bytes.
inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Vector4 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace testing_support {

// Largest component difference, computed without the library's own helpers.
inline float MaxDifference(Vector2 a, Vector2 b) {
  // Written with std:: functions only, so an error in the vector operators cannot hide itself. The
  // overloads let VectorsNear() work for each vector size.
  return std::fmax(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}
inline float MaxDifference(Vector3 a, Vector3 b) {
  return std::fmax(std::fmax(std::fabs(a.x - b.x), std::fabs(a.y - b.y)), std::fabs(a.z - b.z));
}
inline float MaxDifference(Vector4 a, Vector4 b) {
  return std::fmax(std::fmax(std::fabs(a.x - b.x), std::fabs(a.y - b.y)),
                   std::fmax(std::fabs(a.z - b.z), std::fabs(a.w - b.w)));
}

// The three leading strings are the source text of the macro arguments, as EXPECT_PRED_FORMAT3
// requires. The tolerance text is not used and stays unnamed. Both values must have the same type
// V, or deduction fails.
template <class V>
::testing::AssertionResult VectorsNear(const char* actualExpr, const char* expectedExpr,
                                       const char*, V actual, V expected, float tolerance) {
  const float difference = MaxDifference(actual, expected);
  // The comparison includes equality, so a tolerance of 0 can be used to ask for an exact match.
  if (difference <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actualExpr << " = " << ::testing::PrintToString(actual) << " differs from "
         << expectedExpr << " = " << ::testing::PrintToString(expected) << " by " << difference;
}

// Same rotation: q and -q are the same; tolerance on 1 - |dot| of the unit quaternions.
inline ::testing::AssertionResult SameRotation(const char* actualExpr, const char* expectedExpr,
                                               Quaternion actual, Quaternion expected) {
  const auto length = [](Quaternion q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  };
  // Dividing by both lengths takes scale out of the comparison, so a slightly denormalised
  // quaternion still matches. Neither input may be all zeros, since its length is the divisor.
  const float dot = (actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                     actual.w * expected.w) /
                    (length(actual) * length(expected));
  // The normalised dot product is the cosine of half the angle between the rotations. The limit
  // 1e-5 allows a half angle of about 0.0045 radians, so rotations up to roughly half a degree
  // apart count as equal.
  if (1.f - std::fabs(dot) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actualExpr << " = " << ::testing::PrintToString(actual) << " is not the rotation "
         << expectedExpr << " = " << ::testing::PrintToString(expected);
}

}  // namespace testing_support
}  // namespace engine

// The leading :: lets the macro be used from any namespace. It is a macro so that a failure shows
// the caller's expressions and line.
#define EXPECT_VEC_NEAR(actual, expected, tolerance) \
  EXPECT_PRED_FORMAT3(::engine::testing_support::VectorsNear, actual, expected, tolerance)
#define EXPECT_SAME_ROTATION(actual, expected) \
  EXPECT_PRED_FORMAT2(::engine::testing_support::SameRotation, actual, expected)
