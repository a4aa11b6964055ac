#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend::server {

// What a player name others see may hold: valid UTF-8 with no controls, no format characters but
// the joiners (U+200C, U+200D), no noncharacters or line and paragraph separators, at least one
// character that shows, and at most kMaxMarksPerLetter combining marks on any letter.
class PlayerNameRules {
 public:
  static constexpr int kMaxMarksPerLetter = 3;

  // The code points of valid UTF-8 (shortest forms, no surrogates); none otherwise.
  static std::optional<std::u32string> Decode(std::string_view utf8);
  static bool IsShowable(std::u32string_view name);

  static bool IsFormat(char32_t c);
  static bool IsCombiningMark(char32_t c);
  static bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }
  // Shows nothing on its own: a space, a format character, a mark, a filler.
  static bool IsInvisible(char32_t c);
};

}  // namespace backend::server
