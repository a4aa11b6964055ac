/*
 * Decides whether a player name can be shown to others. Decode turns the bytes into code points or
 * rejects them, and IsShowable then judges those code points, so text has to pass through Decode
 * first. The character tests search fixed range tables, and nothing is kept between calls.
 */
#include "backend/server/PlayerNameRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace backend::server {

namespace {

using Range = std::pair<char32_t, char32_t>;

// Both ends belong to a range, so a single character is a pair of equal values.
template <std::size_t N>
bool InRanges(const std::array<Range, N>& ranges, char32_t c) {
  return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.second; });
}

// General category Cf.
constexpr std::array<Range, 21> kFormat = {{
    {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD}, {0x070F, 0x070F},
    {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x202A, 0x202E},
    {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

// The combining marks that stack on letters: the generic blocks and those of the scripts whose
// marks are commonly piled up, variation selectors included.
constexpr std::array<Range, 30> kMarks = {{
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECE},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0x302A, 0x302F}, {0x3099, 0x309A},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1D165, 0x1D169}, {0x1D16D, 0x1D172}, {0xE0100, 0xE01EF},
}};

// Spaces and characters drawn blank.
constexpr std::array<Range, 13> kBlank = {{
    {0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x115F, 0x1160}, {0x1680, 0x1680}, {0x17B4, 0x17B5},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x2800, 0x2800},
    {0x3000, 0x3000}, {0x3164, 0x3164}, {0xFFA0, 0xFFA0},
}};

// The second part covers DEL and the C1 controls, 0x7F to 0x9F.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
// Both lie within the format range 0x200B to 0x200F, so IsShowable has to exempt them by name.
bool IsJoiner(char32_t c) { return c == 0x200C || c == 0x200D; }

}  // namespace

std::optional<std::u32string> PlayerNameRules::Decode(std::string_view text) {
  std::u32string decoded;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The leading bits give the sequence length; 0 marks a byte that can't start one, such as a
    // stray continuation byte.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // The mask keeps the payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For C3
    // A9, C3 gives 3, and adding the low six bits of A9 (0x29) gives 0xE9.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes. C0 AF decodes to 0x2F, below
    // 0x80, and is refused as an overlong form.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    decoded.push_back(static_cast<char32_t>(code));
    i += length;
  }
  return decoded;
}

bool PlayerNameRules::IsFormat(char32_t c) { return InRanges(kFormat, c); }

bool PlayerNameRules::IsCombiningMark(char32_t c) { return InRanges(kMarks, c); }

bool PlayerNameRules::IsInvisible(char32_t c) { return IsFormat(c) || IsCombiningMark(c) || InRanges(kBlank, c); }

bool PlayerNameRules::IsShowable(std::u32string_view name) {
  bool shows = false;
  int marks = 0;
  for (const char32_t c : name) {
    if (IsControl(c) || IsNoncharacter(c) || c == 0x2028 || c == 0x2029) return false;
    if (IsFormat(c) && !IsJoiner(c)) return false;
    // Three marks in a row pass and a fourth fails; a character that is no mark restarts the
    // count.
    marks = IsCombiningMark(c) ? marks + 1 : 0;
    if (marks > kMaxMarksPerLetter) return false;
    // Joiners and blanks are allowed but don't count as showing, so a name of spaces alone, like
    // an empty one, is refused.
    shows = shows || !IsInvisible(c);
  }
  return shows;
}

}  // namespace backend::server
