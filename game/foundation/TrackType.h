/*
 * Lists the music tracks and their text names for EnumText; None is also the current track of a
 * MusicManager before its first switch.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

// The music tracks.
enum class TrackType { None = 0, Home = 1, Game = 2, GameOver = 3, Boss = 4 };

constexpr std::array<std::pair<TrackType, std::string_view>, 5> EnumNames(TrackType) {
  return {{{TrackType::None, "None"},
           {TrackType::Home, "Home"},
           {TrackType::Game, "Game"},
           {TrackType::GameOver, "GameOver"},
           {TrackType::Boss, "Boss"}}};
}
