/*
 * Gives each analytics event a fixed number and a text name.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

// The analytics events; an event's name is the member's name.
enum class AnalyticEvents {
  battle = 0,
  notifications_enabled = 1,
  crate_earn = 2,
  crate_open = 3,
  rewarded_video = 4,
  ftue = 5,
  item_fusion = 6,
  item_sell = 7,
  item_level_up = 8,
  player_level_up = 9,
  finish_rank_five = 10,
};

// The argument's value is ignored; its type alone picks this overload. A new event needs its pair
// here and a larger array size: too many pairs fail to compile, while too few leave entries with
// an empty name.
constexpr std::array<std::pair<AnalyticEvents, std::string_view>, 11> EnumNames(AnalyticEvents) {
  using E = AnalyticEvents;
  return {{{E::battle, "battle"},
           {E::notifications_enabled, "notifications_enabled"},
           {E::crate_earn, "crate_earn"},
           {E::crate_open, "crate_open"},
           {E::rewarded_video, "rewarded_video"},
           {E::ftue, "ftue"},
           {E::item_fusion, "item_fusion"},
           {E::item_sell, "item_sell"},
           {E::item_level_up, "item_level_up"},
           {E::player_level_up, "player_level_up"},
           {E::finish_rank_five, "finish_rank_five"}}};
}
