#pragma once

#include <array>
#include <string_view>
#include <utility>

// Where the tooltip bubble hangs from its anchor: one horizontal (left, center, right) and one
// vertical (up: below the anchor with the arrow at the top, middle, bottom) value.
enum class Pivot { up = 0, middle = 1, bottom = 2, left = 3, center = 4, right = 5 };

constexpr std::array<std::pair<Pivot, std::string_view>, 6> EnumNames(Pivot) {
  return {{{Pivot::up, "up"},
           {Pivot::middle, "middle"},
           {Pivot::bottom, "bottom"},
           {Pivot::left, "left"},
           {Pivot::center, "center"},
           {Pivot::right, "right"}}};
}
