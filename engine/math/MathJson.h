/*
 * Pairs of to_json and from_json built on the small helpers in math_json. Reading checks for an
 * object first and then fills the target field by field, so an exception part way leaves the
 * earlier fields already changed. Curves are the exception: their keys are collected aside and
 * installed together. Float fields go through the infinity-aware helpers, integer fields through a
 * strict range check.
 */
#pragma once

// JSON conversions for the math types, found by nlohmann-json through ADL, for json and
// ordered_json alike. Objects use the field names ({"x","y","z","w"}, {"r","g","b","a"},
// {"x","y","width","height"}, curves {"keys":[{"time","value","inTangent","outTangent"}]}).
// Reading keeps the current value of every absent key. Infinite floats (step tangents) are
// written as the strings "Infinity" / "-Infinity" and read back from them.
// A value of the wrong JSON type throws nlohmann::json::type_error, which the loaders report.

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

namespace engine {

// Keeps these templates out of overload resolution for anything but nlohmann's basic_json types.
// The trait sits in the library's detail namespace, so check it when upgrading the library.
template <class J>
concept MathJsonValue = nlohmann::detail::is_basic_json<J>::value;

namespace math_json {

template <MathJsonValue J>
void RequireObject(const J& j, const char* what) {
  // Needed because find() on a non-object just returns end(): without this check a number or an
  // array would look like an object with every key absent and be accepted silently.
  if (!j.is_object()) {
    throw nlohmann::json::type_error::create(
        302, std::string(what) + " must be a JSON object, not " + j.type_name(), &j);
  }
}

template <MathJsonValue J>
void WriteFloat(J& j, const char* key, float value) {
  // JSON has no infinity, and nlohmann would dump one as null, which ReadFloat could not read
  // back.
  if (std::isinf(value)) {
    j[key] = value > 0.f ? "Infinity" : "-Infinity";
  } else {
    j[key] = value;
  }
}

template <MathJsonValue J>
void ReadFloat(const J& j, const char* key, float& value) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string()) {
    const auto& text = it->template get_ref<const typename J::string_t&>();
    if (text == "Infinity") {
      value = Mathf::Infinity;
      return;
    }
    if (text == "-Infinity") {
      value = Mathf::NegativeInfinity;
      return;
    }
  }
  // Strings other than the two above also get here, and get<float> throws type_error for them.
  value = it->template get<float>();
}

// Whole numbers only: 1.5 for a cell coordinate is an error, not 1.
template <MathJsonValue J>
void ReadInt(const J& j, const char* key, int& value) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  // True for signed and unsigned integers alike, but not for 1.0, which the parser stores as a
  // float.
  const bool whole = it->is_number_integer();
  const long long number = whole ? it->template get<long long>() : 0;
  // The unsigned test catches values too big for long long: 18446744073709551615 converts to -1,
  // which would pass the range check on number.
  if (!whole || number < INT_MIN || number > INT_MAX ||
      (it->is_number_unsigned() && it->template get<unsigned long long>() > INT_MAX)) {
    throw nlohmann::json::type_error::create(
        302, std::string(key) + " must be a whole number in the int range, not " + it->dump(),
        &*it);
  }
  value = static_cast<int>(number);
}

}  // namespace math_json

template <MathJsonValue J>
void to_json(J& j, const Vector2& v) {
  // Replaces whatever j held, so no stale keys remain in the output.
  j = J::object();
  math_json::WriteFloat(j, "x", v.x);
  math_json::WriteFloat(j, "y", v.y);
}
template <MathJsonValue J>
void from_json(const J& j, Vector2& v) {
  // The name is used only in the message, such as "Vector2 must be a JSON object, not number".
  math_json::RequireObject(j, "Vector2");
  math_json::ReadFloat(j, "x", v.x);
  math_json::ReadFloat(j, "y", v.y);
}

template <MathJsonValue J>
void to_json(J& j, const Vector3& v) {
  j = J::object();
  math_json::WriteFloat(j, "x", v.x);
  math_json::WriteFloat(j, "y", v.y);
  math_json::WriteFloat(j, "z", v.z);
}
template <MathJsonValue J>
void from_json(const J& j, Vector3& v) {
  math_json::RequireObject(j, "Vector3");
  math_json::ReadFloat(j, "x", v.x);
  math_json::ReadFloat(j, "y", v.y);
  math_json::ReadFloat(j, "z", v.z);
}

template <MathJsonValue J>
void to_json(J& j, const Vector4& v) {
  j = J::object();
  math_json::WriteFloat(j, "x", v.x);
  math_json::WriteFloat(j, "y", v.y);
  math_json::WriteFloat(j, "z", v.z);
  math_json::WriteFloat(j, "w", v.w);
}
template <MathJsonValue J>
void from_json(const J& j, Vector4& v) {
  math_json::RequireObject(j, "Vector4");
  math_json::ReadFloat(j, "x", v.x);
  math_json::ReadFloat(j, "y", v.y);
  math_json::ReadFloat(j, "z", v.z);
  math_json::ReadFloat(j, "w", v.w);
}

template <MathJsonValue J>
void to_json(J& j, const Vector2Int& v) {
  // A braced list of string-and-value pairs becomes a JSON object. Integers cannot be infinite, so
  // WriteFloat is not needed.
  j = J{{"x", v.x}, {"y", v.y}};
}
template <MathJsonValue J>
void from_json(const J& j, Vector2Int& v) {
  math_json::RequireObject(j, "Vector2Int");
  math_json::ReadInt(j, "x", v.x);
  math_json::ReadInt(j, "y", v.y);
}

template <MathJsonValue J>
void to_json(J& j, const Vector3Int& v) {
  j = J{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
template <MathJsonValue J>
void from_json(const J& j, Vector3Int& v) {
  math_json::RequireObject(j, "Vector3Int");
  math_json::ReadInt(j, "x", v.x);
  math_json::ReadInt(j, "y", v.y);
  math_json::ReadInt(j, "z", v.z);
}

// Written as stored; read as given (not normalized), the identity for an empty object.
template <MathJsonValue J>
void to_json(J& j, const Quaternion& q) {
  j = J::object();
  math_json::WriteFloat(j, "x", q.x);
  math_json::WriteFloat(j, "y", q.y);
  math_json::WriteFloat(j, "z", q.z);
  math_json::WriteFloat(j, "w", q.w);
}
template <MathJsonValue J>
void from_json(const J& j, Quaternion& q) {
  // Partial objects mix with what q already holds: {"y":0.5} replaces y and keeps x, z and w.
  math_json::RequireObject(j, "Quaternion");
  math_json::ReadFloat(j, "x", q.x);
  math_json::ReadFloat(j, "y", q.y);
  math_json::ReadFloat(j, "z", q.z);
  math_json::ReadFloat(j, "w", q.w);
}

template <MathJsonValue J>
void to_json(J& j, const Color& c) {
  // With ordered_json the keys stay in the order written here; plain json sorts them by name.
  j = J::object();
  math_json::WriteFloat(j, "r", c.r);
  math_json::WriteFloat(j, "g", c.g);
  math_json::WriteFloat(j, "b", c.b);
  math_json::WriteFloat(j, "a", c.a);
}
template <MathJsonValue J>
void from_json(const J& j, Color& c) {
  math_json::RequireObject(j, "Color");
  math_json::ReadFloat(j, "r", c.r);
  math_json::ReadFloat(j, "g", c.g);
  math_json::ReadFloat(j, "b", c.b);
  // An absent alpha is not taken as opaque: reading {"r":1} into a default Color, whose alpha is
  // 0, gives a fully transparent red.
  math_json::ReadFloat(j, "a", c.a);
}

template <MathJsonValue J>
void to_json(J& j, const Rect& r) {
  j = J::object();
  math_json::WriteFloat(j, "x", r.x);
  math_json::WriteFloat(j, "y", r.y);
  math_json::WriteFloat(j, "width", r.width);
  math_json::WriteFloat(j, "height", r.height);
}
template <MathJsonValue J>
void from_json(const J& j, Rect& r) {
  math_json::RequireObject(j, "Rect");
  math_json::ReadFloat(j, "x", r.x);
  math_json::ReadFloat(j, "y", r.y);
  math_json::ReadFloat(j, "width", r.width);
  math_json::ReadFloat(j, "height", r.height);
}

template <MathJsonValue J>
void to_json(J& j, const Keyframe& k) {
  j = J::object();
  math_json::WriteFloat(j, "time", k.time);
  math_json::WriteFloat(j, "value", k.value);
  math_json::WriteFloat(j, "inTangent", k.inTangent);
  // A step survives the round trip: an infinite outTangent is stored as a string and restored by
  // ReadFloat.
  math_json::WriteFloat(j, "outTangent", k.outTangent);
}
template <MathJsonValue J>
void from_json(const J& j, Keyframe& k) {
  math_json::RequireObject(j, "Keyframe");
  math_json::ReadFloat(j, "time", k.time);
  math_json::ReadFloat(j, "value", k.value);
  math_json::ReadFloat(j, "inTangent", k.inTangent);
  math_json::ReadFloat(j, "outTangent", k.outTangent);
}

template <MathJsonValue J>
void to_json(J& j, const AnimationCurve& curve) {
  // Starts as an array, not as null, so that an empty curve writes "keys":[], which from_json
  // accepts.
  J keys = J::array();
  for (const Keyframe& key : curve.keys()) keys.push_back(J(key));
  j = J::object();
  j["keys"] = std::move(keys);
}
// Keys are sorted by time; a key repeating an earlier time is dropped. Absent "keys" keeps
// the curve as it is.
template <MathJsonValue J>
void from_json(const J& j, AnimationCurve& curve) {
  math_json::RequireObject(j, "AnimationCurve");
  const auto it = j.find("keys");
  if (it == j.end()) return;
  // Null is refused as well; looping over it would visit nothing and quietly empty the curve.
  if (!it->is_array()) {
    throw nlohmann::json::type_error::create(
        302, std::string("AnimationCurve keys must be an array, not ") + it->type_name(), &*it);
  }
  // Filled aside, so a bad key throws before the curve is touched.
  std::vector<Keyframe> keys;
  keys.reserve(it->size());
  // Each item starts from a default Keyframe, so {"time":1} gives value 0 with flat tangents.
  for (const auto& item : *it) keys.push_back(item.template get<Keyframe>());
  // An empty array does clear the curve, unlike an absent "keys".
  curve.set_keys(std::move(keys));
}

}  // namespace engine
