#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/CanvasDrawList.h"

namespace engine {

// The markup labels use: <b>, <i>, <color=#rrggbb>, <color=#rrggbbaa> (also #rgb, #rgba),
// <color=name> (optionally quoted), <size=n>, each closed by </b>, </i>, </color>, </size>.
// A tag that is malformed, unknown, or closes something other than the innermost open tag stays
// as literal text; a tag left open applies to the end. Text between <noparse> and </noparse> (or
// the end) is literal.
class RichText {
 public:
  // Splits the text into styled runs, starting from `base`; adjacent runs of one style merge.
  static std::vector<UITextRun> Parse(std::string_view text, const UITextRun& base);
  // Text from outside (a player's name) made to show as it is inside markup: every "<" is
  // wrapped in <noparse>, so nothing in it opens or closes a tag.
  static std::string Escape(std::string_view text);
  // The characters that are shown (the tags removed).
  static std::string StripTags(std::string_view text);
  // "#rrggbb", "#rrggbbaa", "#rgb", "#rgba" or a colour name ("yellow" is #ffff00).
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
