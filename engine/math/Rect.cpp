/*
 * Edge setters, hit tests and coordinate mapping for a rectangle stored as corner plus size. The
 * hit tests read the raw fields unless allowInverse is set; then they work on flipped copies, and
 * the originals stay unchanged.
 */
#include "engine/math/Rect.h"

namespace engine {

namespace {

// The same area with non-negative width and height.
Rect Normalized(Rect r) {
  // A negative width means x is really the right edge: x 5 with width -3 becomes x 2 with width 3.
  if (r.width < 0.f) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0.f) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

}  // namespace

void Rect::set_xMin(float value) {
  // Must be read before x changes, since xMax() is x + width. With x 2 and width 3, setting 4
  // keeps the edge at 5 and leaves width 1.
  const float right = xMax();
  x = value;
  width = right - x;
}

void Rect::set_yMin(float value) {
  const float top = yMax();
  y = value;
  height = top - y;
}

bool Rect::Contains(Vector2 point, bool allowInverse) const {
  const Rect r = allowInverse ? Normalized(*this) : *this;
  return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() && point.y < r.yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  const Rect a = allowInverse ? Normalized(*this) : *this;
  const Rect b = allowInverse ? Normalized(other) : other;
  return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

Vector2 Rect::NormalizedToPoint(Vector2 normalized) const {
  return {Mathf::Lerp(x, xMax(), normalized.x), Mathf::Lerp(y, yMax(), normalized.y)};
}

Vector2 Rect::PointToNormalized(Vector2 point) const {
  return {Mathf::InverseLerp(x, xMax(), point.x), Mathf::InverseLerp(y, yMax(), point.y)};
}

}  // namespace engine
