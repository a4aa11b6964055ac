/*
 * Checked component access, clamping, distance and float-to-grid conversion for 2D integer
 * vectors, done one component at a time through Mathf.
 */
#include "engine/math/Vector2Int.h"

#include <stdexcept>
#include <string>

namespace engine {

int& Vector2Int::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw std::out_of_range("Vector2Int index out of range: " + std::to_string(index));
  }
}

int Vector2Int::operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

void Vector2Int::Clamp(Vector2Int min, Vector2Int max) {
  x = Mathf::Clamp(x, min.x, max.x);
  y = Mathf::Clamp(y, min.y, max.y);
}

float Vector2Int::Distance(Vector2Int a, Vector2Int b) {
  // Converted before subtracting, so components far apart cannot overflow int; beyond 2^24 the
  // floats may round.
  const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
  const float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
  return std::sqrt(dx * dx + dy * dy);
}

// Rounds down for negatives too: (-0.5, 1.5) gives (-1, 1), where a cast would give (0, 1).
Vector2Int Vector2Int::FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }

Vector2Int Vector2Int::CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }

Vector2Int Vector2Int::RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

}  // namespace engine
