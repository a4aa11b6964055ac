#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned 2D rectangle: position (x, y) is its minimum corner. Setting a min/max edge
// keeps the opposite edge where it is. == compares the four fields exactly.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {}; }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2.f, y + height / 2.f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  void set_xMin(float value);
  void set_yMin(float value);
  void set_xMax(float value) { width = value - x; }
  void set_yMax(float value) { height = value - y; }
  void set_position(Vector2 value) { x = value.x; y = value.y; }
  void set_size(Vector2 value) { width = value.x; height = value.y; }
  // Moves the rectangle, keeping its size.
  void set_center(Vector2 value) { x = value.x - width / 2.f; y = value.y - height / 2.f; }
  void set_min(Vector2 value) { set_xMin(value.x); set_yMin(value.y); }
  void set_max(Vector2 value) { set_xMax(value.x); set_yMax(value.y); }
  void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX; y = newY; width = newWidth; height = newHeight;
  }

  // Min edges inside, max edges outside. With allowInverse a negative width or height counts
  // as the same rectangle flipped.
  bool Contains(Vector2 point, bool allowInverse = false) const;
  bool Contains(Vector3 point, bool allowInverse = false) const {
    return Contains(point.xy(), allowInverse);
  }
  // Whether the interiors intersect (touching edges do not overlap).
  bool Overlaps(const Rect& other, bool allowInverse = false) const;
  // From 0..1 coordinates inside the rectangle to a point, and back; both clamp to the rectangle.
  Vector2 NormalizedToPoint(Vector2 normalized) const;
  Vector2 PointToNormalized(Vector2 point) const;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
