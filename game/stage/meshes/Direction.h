#pragma once

#include <cstdint>

namespace Gridwell {

// The six faces of a cell, as flags of one byte.
enum class Direction : std::uint8_t {
  North = 1,  // +z
  East = 2,   // +x
  South = 4,  // -z
  West = 8,   // -x
  Up = 16,    // +y
  Down = 32,  // -y
};

constexpr std::uint8_t Flag(Direction direction) { return static_cast<std::uint8_t>(direction); }
constexpr bool HasFlag(std::uint8_t faces, Direction direction) { return (faces & Flag(direction)) != 0; }

}  // namespace Gridwell
