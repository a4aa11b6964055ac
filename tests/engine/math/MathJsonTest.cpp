/*
 * Checks how the math types are written to JSON and read back through nlohmann::json. Writing uses
 * one object field per component, and non-finite floats become strings. Reading is lenient about
 * absent fields, which keep the value the target already had, but strict about types and integer
 * ranges. Curves additionally pass through their own key rules when read, so unsorted or duplicate
 * keys are put in order.
 */
#include "engine/math/MathJson.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Goes through text and not just a json value, so number formatting and parsing are covered as
// well.
template <class T>
T RoundTrip(const T& value) {
  return json::parse(json(value).dump()).get<T>();
}

TEST(MathJson, VectorsColoursRotationsAndRectsRoundTrip) {
  // A tolerance of 0 is intended: a float written to JSON must come back as the same float.
  EXPECT_VEC_NEAR(RoundTrip(Vector2(1.5f, -2.25f)), Vector2(1.5f, -2.25f), 0.f);
  EXPECT_VEC_NEAR(RoundTrip(Vector3(0.1f, 2e6f, -3.f)), Vector3(0.1f, 2e6f, -3.f), 0.f);
  EXPECT_VEC_NEAR(RoundTrip(Vector4(1.f, 2.f, 3.f, 4.f)), Vector4(1.f, 2.f, 3.f, 4.f), 0.f);
  EXPECT_EQ(RoundTrip(Vector2Int(-3, 7)), Vector2Int(-3, 7));
  EXPECT_EQ(RoundTrip(Vector3Int(1, -2, 3)), Vector3Int(1, -2, 3));
  const Quaternion q = Quaternion::Euler(10.f, 20.f, 30.f);
  const Quaternion qBack = RoundTrip(q);
  EXPECT_EQ(qBack.x, q.x);
  EXPECT_EQ(qBack.w, q.w);
  const Color c(0.2f, 0.4f, 0.6f, 0.8f);
  const Color cBack = RoundTrip(c);
  EXPECT_EQ(cBack.r, c.r);
  EXPECT_EQ(cBack.a, c.a);
  EXPECT_EQ(RoundTrip(Rect(1.f, 2.f, 3.f, 4.f)), Rect(1.f, 2.f, 3.f, 4.f));
  // JSON has no number for infinity, and the library would write null for one, so these values
  // need their string form to survive.
  EXPECT_VEC_NEAR(RoundTrip(Vector3(Mathf::Infinity, Mathf::NegativeInfinity, 0.f)),
                  Vector3(Mathf::Infinity, Mathf::NegativeInfinity, 0.f), 0.f);
}

TEST(MathJson, UsesTheFieldNames) {
  // Both sides are compared as json values, so neither spacing nor field order matters here.
  EXPECT_EQ(json(Vector3(1.f, 2.f, 3.f)), json::parse(R"({"x":1.0,"y":2.0,"z":3.0})"));
  EXPECT_EQ(json(Color(1.f, 0.f, 0.5f, 1.f)), json::parse(R"({"r":1.0,"g":0.0,"b":0.5,"a":1.0})"));
  EXPECT_EQ(json(Rect(1.f, 2.f, 3.f, 4.f)),
            json::parse(R"({"x":1.0,"y":2.0,"width":3.0,"height":4.0})"));
  EXPECT_EQ(json(AnimationCurve({Keyframe(0.f, 1.f, 2.f, 3.f)})),
            json::parse(R"({"keys":[{"time":0.0,"value":1.0,"inTangent":2.0,"outTangent":3.0}]})"));
  // ordered_json keeps the field order.
  EXPECT_EQ(ordered_json(Quaternion()).dump(), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
}

TEST(MathJson, AbsentKeysKeepDefaults) {
  Vector3 v(1.f, 1.f, 1.f);
  // get_to() fills an existing object, so x and z keep their 1. The get() calls below start from a
  // default-constructed value instead, which for a quaternion has w = 1.
  json::parse(R"({"y":2})").get_to(v);
  EXPECT_VEC_NEAR(v, Vector3(1.f, 2.f, 1.f), 0.f);
  const auto q = json::object().get<Quaternion>();
  EXPECT_EQ(q.w, 1.f);
  Color tint = Color::white();
  json::parse(R"({"a":0.5})").get_to(tint);
  EXPECT_EQ(tint, Color(1.f, 1.f, 1.f, 0.5f));
  const auto key = json::parse(R"({"time":2,"value":3})").get<Keyframe>();
  EXPECT_EQ(key, Keyframe(2.f, 3.f, 0.f, 0.f));
  AnimationCurve curve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  json::object().get_to(curve);
  // Without a "keys" field the curve keeps the two keys it had and is not emptied.
  EXPECT_EQ(curve.length(), 2);
}

TEST(MathJson, CurvesRoundTripWithStepTangentsAndComeBackSorted) {
  const AnimationCurve steps({Keyframe(0.f, 1.f, 0.f, Mathf::Infinity),
                              Keyframe(1.f, 5.f, Mathf::NegativeInfinity, 0.5f)});
  const json written = json(steps);
  EXPECT_EQ(written["keys"][0]["outTangent"], "Infinity");
  EXPECT_EQ(written["keys"][1]["inTangent"], "-Infinity");
  EXPECT_EQ(json::parse(written.dump()).get<AnimationCurve>(), steps);
  EXPECT_EQ(ordered_json::parse(ordered_json(steps).dump()).get<AnimationCurve>(), steps);

  // The keys come unsorted and with time 2 given twice. The first of the two wins, so the curve
  // runs from 0 to 20 with flat tangents and is 10 halfway.
  const auto curve = json::parse(R"({"keys":[{"time":2,"value":20},{"time":0,"value":0},
                                             {"time":2,"value":99}]})")
                         .get<AnimationCurve>();
  ASSERT_EQ(curve.length(), 2);
  EXPECT_EQ(curve[0].time, 0.f);
  EXPECT_EQ(curve[1].value, 20.f);
  EXPECT_NEAR(curve.Evaluate(1.f), 10.f, 1e-5f);
}

TEST(MathJson, WrongTypesThrowTypeErrors) {
  // A null field is an error too: it is not treated as an absent one.
  const char* const bad[] = {R"([1,2,3])", R"({"x":"left"})", R"("up")", R"({"x":null})"};
  for (const char* text : bad) {
    EXPECT_THROW(json::parse(text).get<Vector3>(), json::type_error) << text;
  }
  EXPECT_THROW(json::parse(R"({"keys":{"time":1}})").get<AnimationCurve>(), json::type_error);
  EXPECT_THROW(json::parse(R"({"keys":[1]})").get<AnimationCurve>(), json::type_error);
  // A plain narrowing to int would accept these with a wrong value: 4294967296 is 2^32 and would
  // become 0, and the largest unsigned 64-bit number would become -1.
  for (const char* text : {R"({"x":1.5})", R"({"y":4294967296})", R"({"x":-3000000000})",
                           R"({"x":18446744073709551615})"}) {
    EXPECT_THROW(json::parse(text).get<Vector2Int>(), json::type_error) << text;
  }
  // The exact limits of int are still accepted.
  EXPECT_EQ(json::parse(R"({"x":2147483647,"y":-2147483648})").get<Vector2Int>(),
            Vector2Int(INT_MAX, INT_MIN));
  // Written as a try block because the message is checked as well: it must name the type that
  // could not be read.
  try {
    json::parse("[0]").get<Rect>();
    FAIL() << "no error";
  } catch (const json::type_error& error) {
    EXPECT_NE(std::string(error.what()).find("Rect"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace engine
