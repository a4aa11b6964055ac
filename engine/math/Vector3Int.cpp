/*
 * Checked component access, clamping, distance and float-to-grid conversion for 3D integer
 * vectors. The index operators share one range check, and the conversions leave the rounding rule
 * to Mathf.
 */
#include "engine/math/Vector3Int.h"

#include <stdexcept>
#include <string>

namespace engine {

int& Vector3Int::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw std::out_of_range("Vector3Int index out of range: " + std::to_string(index));
  }
}

int Vector3Int::operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

void Vector3Int::Clamp(Vector3Int min, Vector3Int max) {
  x = Mathf::Clamp(x, min.x, max.x);
  y = Mathf::Clamp(y, min.y, max.y);
  z = Mathf::Clamp(z, min.z, max.z);
}

// Subtracts in float rather than int, so the difference cannot overflow; magnitude() relies on
// this as well.
float Vector3Int::Distance(Vector3Int a, Vector3Int b) {
  const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
  const float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
  const float dz = static_cast<float>(a.z) - static_cast<float>(b.z);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3Int Vector3Int::FloorToInt(Vector3 v) {
  return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}

Vector3Int Vector3Int::CeilToInt(Vector3 v) {
  return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}

// Halves go to the even neighbour: (0.5, 1.5, 2.5) becomes (0, 2, 2), so evenly spaced half values
// do not round to evenly spaced cells.
Vector3Int Vector3Int::RoundToInt(Vector3 v) {
  return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

}  // namespace engine
