/*
 * Indexed channel access and linear blending for Color, alpha included.
 */
#include "engine/math/Color.h"

#include <stdexcept>
#include <string>

namespace engine {

float& Color::operator[](int index) {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Color index out of range: " + std::to_string(index));
  }
}

// The cast only lets this share the switch above; the channel is returned by value and nothing is
// written.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }

}  // namespace engine
