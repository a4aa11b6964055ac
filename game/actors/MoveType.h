#pragma once

#include <array>
#include <string_view>
#include <utility>

// How the run camera follows the mech: a fixed column, sideways only, or both within the stage.
enum class MoveType { Vertical = 0, Horizontal = 1, Free = 2 };

constexpr std::array<std::pair<MoveType, std::string_view>, 3> EnumNames(MoveType) {
  return {{{MoveType::Vertical, "Vertical"}, {MoveType::Horizontal, "Horizontal"}, {MoveType::Free, "Free"}}};
}
