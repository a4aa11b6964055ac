#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box given by its center and extents (half its size). Contains and
// Intersects include the faces. == is approximate, like Vector3.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void set_size(Vector3 value) { extents = value * 0.5f; }
  // Moving one corner keeps the other where it is.
  void set_min(Vector3 value) { SetMinMax(value, max()); }
  void set_max(Vector3 value) { SetMinMax(min(), value); }
  void SetMinMax(Vector3 min, Vector3 max);

  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  // Grows the box so that it holds point (or other).
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows the size by amount on every axis.
  void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
  void Expand(Vector3 amount) { extents += amount * 0.5f; }
  // The point of the box nearest to point: point itself when inside.
  Vector3 ClosestPoint(Vector3 point) const;
  // Squared distance from point to the box (0 inside).
  float SqrDistance(Vector3 point) const;

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
};

}  // namespace engine
