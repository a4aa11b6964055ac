/*
 * Turns numbers, durations, digests and small dictionaries into display or storage text, and adds
 * a few engine helpers for angles, child counts, league moves and a scroll slide. The public
 * functions hold no state of their own and lean on the private helpers above them: FormatInteger
 * and the double overload both end in GroupThousands, the time texts share AtLeastOneMinute and
 * TwoDigits, and the three digests share HexDigest. Malformed or out-of-range input mostly yields
 * an empty or clamped result instead of an exception. AnimateScroller is the exception in shape: a
 * routine that lives across frames and holds a guard object for its whole life.
 */
#include "game/foundation/utils/Utils.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Ferrovane::Utils {

namespace {

// Inserts "," every three digits from the right of a plain digit string.
std::string GroupThousands(std::string_view digits) {
  // A comma goes in wherever the count of digits still to write is a multiple of three, except
  // before the first digit: "1234567" has six left at index 1 and three left at index 4, giving
  // "1,234,567". A sign or a point in the input would be counted as a digit, so callers pass
  // digits alone.
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The two halves of FifteenDigits' result. GetFormattedNumber reads fraction[2] and takes the
// first two characters without a length check, so the minimum of three digits has to hold.
struct Decimal {
  std::string whole;     // at least one digit
  std::string fraction;  // at least three digits
};

// A magnitude taken to 15 significant digits (as the runtime's custom number formats do),
// written out as plain digits around the point.
Decimal FifteenDigits(double magnitude) {
  char buffer[40];  // "d.dddddddddddddde+XX"; to_chars ignores the locale
  // Precision 14 gives one digit before the point and 14 after it. to_chars writes no terminator,
  // and atoi below needs one. The magnitude must be finite and not negative, or the fixed offsets
  // into the buffer no longer match; the caller sorts out NaN, infinity and the sign first.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
  *written.ptr = '\0';
  const std::string digits = buffer[0] + std::string(buffer + 2, 14);
  // Offset 17 is the exponent's sign, just after the 'e'. For 1234.5 the exponent is 3, so the
  // point falls after 4 digits.
  const int pointPos = std::atoi(buffer + 17) + 1;  // digits before the point

  Decimal d;
  // Below 1 the gap after the point is filled with zeros: 0.05 has exponent -2, so pointPos is -1
  // and the fraction starts "05".
  if (pointPos <= 0) {
    d.whole = "0";
    d.fraction = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
  } else if (pointPos >= static_cast<int>(digits.size())) {
    // The number is larger than its 15 digits can spell out, so zeros fill the remaining places
    // and the fraction stays empty until the padding below.
    d.whole = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
  } else {
    d.whole = digits.substr(0, static_cast<std::size_t>(pointPos));
    d.fraction = digits.substr(static_cast<std::size_t>(pointPos));
  }
  // Taking the maximum means this pads but cannot cut a longer fraction.
  d.fraction.resize(std::max<std::size_t>(d.fraction.size(), 3), '0');
  return d;
}

// Adds one in the last place of a digit string, carrying to the left.
void IncrementDigits(std::string& digits) {
  // "1299" turns its nines to zeros and becomes "1300". When all digits are nines the loop runs
  // out and the string grows: "999" becomes "1000".
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The magnitude is formed in unsigned arithmetic because the lowest 64-bit value has no positive
// counterpart, and negating it as signed would overflow. The sign is put back after grouping so
// that it isn't counted as a digit.
std::string FormatInteger(std::int64_t value) {
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string text = GroupThousands(std::to_string(magnitude));
  return value < 0 ? "-" + text : text;
}

// Two digits at least, the sign in front ("-05").
std::string TwoDigits(std::int64_t value) {
  return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

// The "{0}m" of the short texts: below 2 shows as 1.
std::string AtLeastOneMinute(int minutes) { return fmt::format("{}m", std::max(minutes, 1)); }

// Hashes in one call and writes two hex characters per digest byte, so SHA-512 gives 128
// characters, SHA-256 64 and MD5 32. A failure is logged and returns an empty string, which
// callers can tell from a real digest by its length.
std::string HexDigest(const EVP_MD* type, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, type, nullptr) != 1) {
    engine::Debug::LogError("Utils: digest computation failed");
    return {};
  }
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

// Gives a scroll view its dragging back when a slide ends, finished or stopped.
class ScrollDragBack {
 public:
  explicit ScrollDragBack(engine::ScrollRect& scroll) : scroll_(scroll) { scroll.set_enabled(false); }
  // The view can be destroyed while the slide is under way, so the reference is tested before use.
  ~ScrollDragBack() {
    if (scroll_) scroll_->set_enabled(true);
  }
  // A copy would switch dragging back on when the first of the two was destroyed, in the middle of
  // the slide.
  ScrollDragBack(const ScrollDragBack&) = delete;
  ScrollDragBack& operator=(const ScrollDragBack&) = delete;

 private:
  engine::Ref<engine::ScrollRect> scroll_;
};

}  // namespace

std::string Utils::GetFormattedNumber(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";

  const Decimal d = FifteenDigits(std::fabs(number));
  // Whole cents, rounded half away from zero on the third decimal.
  std::string cents = d.whole + d.fraction.substr(0, 2);
  // The carry can run through the decimals into the whole part: 0.999 gives "099", then "100",
  // which is shown as "1".
  if (d.fraction[2] >= '5') IncrementDigits(cents);

  std::string whole = cents.substr(0, cents.size() - 2);
  std::string decimals = cents.substr(cents.size() - 2);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  const auto firstDigit = whole.find_first_not_of('0');
  whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);

  std::string text = GroupThousands(whole);
  if (!decimals.empty()) text += "." + decimals;
  // A small negative that rounds away, such as -0.004, shows as "0" without a sign.
  const bool zero = whole == "0" && decimals.empty();
  return number < 0 && !zero ? "-" + text : text;
}

std::string Utils::GetFormattedNumber(int number) { return FormatInteger(number); }

std::string Utils::GetFormattedNumber(unsigned number) { return FormatInteger(number); }

// Shows the two largest units and drops the rest: 90,061,000 ms is "1d 1h". Under an hour the text
// depends on useSeconds: 61,000 ms is "1m 1s" with it and "1m" without. Negative input counts as
// zero, giving "0s" or "1m".
std::string Utils::FormatTime(std::int64_t remaining, bool useSeconds) {
  const TimeSpan ts(std::max<std::int64_t>(remaining, 0));
  if (ts.days() >= 1) return fmt::format("{}d {}h", ts.days(), ts.hours());
  if (ts.totalHours() >= 1) return fmt::format("{}h {}m", ts.hours(), ts.minutes());
  if (!useSeconds) return AtLeastOneMinute(ts.minutes());
  if (ts.totalMinutes() >= 1) return fmt::format("{}m {}s", ts.minutes(), ts.seconds());
  return fmt::format("{}s", ts.seconds());
}

// Keeps a single unit, rounded down: 25 hours is "1d" and 90 minutes is "1h".
std::string Utils::FormatTimeSimple(std::int64_t remaining) {
  const TimeSpan ts(std::max<std::int64_t>(remaining, 0));
  if (ts.days() >= 1) return fmt::format("{}d", ts.days());
  if (ts.totalHours() < 1) return AtLeastOneMinute(ts.minutes());
  return fmt::format("{}h", ts.hours());
}

// Days are folded into the hours, so 26 hours 5 minutes reads "26h 05m". Negative input isn't
// clamped here; it falls under the one-hour test and shows as "1m".
std::string Utils::FormatWarTime(std::int64_t remaining) {
  const TimeSpan ts(remaining);
  if (ts.totalHours() < 1) return AtLeastOneMinute(ts.minutes());
  const auto wholeHours = static_cast<std::int64_t>(std::floor(ts.totalHours()));
  return TwoDigits(wholeHours) + "h " + TwoDigits(ts.minutes()) + "m";
}

// 30 gives "1d" and 5 gives "5h"; zero and negative hours give an empty text.
std::string Utils::FormatTimeHours(int hours) {
  const TimeSpan ts = TimeSpan::FromHours(hours);
  if (ts.days() >= 1) return fmt::format("{}d", ts.days());
  if (ts.totalHours() >= 1) return fmt::format("{}h", ts.hours());
  return {};
}

// Parts that are not above zero are left out: 2 hours and 5 seconds give "2h 5s", or "2 hrs 5 sec"
// in full. A zero span gives an empty text.
std::string Utils::FormattedTimeSpan(TimeSpan ts, bool fulltext) {
  std::string text;
  if (ts.days() > 0) text += fmt::format("{}{}", ts.days(), fulltext ? " days " : "d ");
  if (ts.hours() > 0) text += fmt::format("{}{}", ts.hours(), fulltext ? " hrs " : "h ");
  if (ts.minutes() > 0) text += fmt::format("{}{}", ts.minutes(), fulltext ? " min " : "m ");
  if (ts.seconds() > 0) text += fmt::format("{}{}", ts.seconds(), fulltext ? " sec" : "s");
  return text;
}

std::string Utils::GetFormattedTimeSpan(TimeSpan ts) {
  return TwoDigits(ts.minutes()) + ":" + TwoDigits(ts.seconds());
}

// The position in the table is the rarity value, so reordering the names changes what existing
// values show.
std::string Utils::RarityString(int rarity) {
  static constexpr const char* names[] = {"Common", "Great", "Rare", "Epic", "Perfect Epic", "Legendary"};
  if (rarity < 0 || rarity >= static_cast<int>(std::size(names))) return {};
  return names[rarity];
}

// The match is exact and case-sensitive; an unlisted class gives None.
EquipType Utils::ItemClassToEquipType(std::string_view itemClass) {
  if (itemClass == "weapon") return EquipType::Weapon;
  if (itemClass == "armor") return EquipType::Armor;
  if (itemClass == "tech") return EquipType::Tech;
  if (itemClass == "drone") return EquipType::Drone;
  return EquipType::None;
}

std::string Utils::SHA512(std::string_view input) { return HexDigest(EVP_sha512(), input); }

std::string Utils::SHAString(std::string_view stringToHash) { return HexDigest(EVP_sha256(), stringToHash); }

// Strings hold UTF-8 here, which is also the system's default encoding.
std::string Utils::Md5String(std::string_view stringToHash) { return HexDigest(EVP_md5(), stringToHash); }

std::string Utils::SerializeDictionary(const Dictionary& d) {
  std::string text;
  for (const auto& [key, value] : d) text += key + ":" + value + ",";
  // Each pair was written with a comma after it, so the last one is taken off; the test keeps an
  // empty map from popping an empty string.
  if (!text.empty()) text.pop_back();
  return text;
}

Utils::Dictionary Utils::DeserializeDictionary(std::string_view s) {
  Dictionary result;
  std::size_t start = 0;
  // With <= the piece after a trailing comma is visited too. It has no colon and is skipped, as is
  // an empty input's single piece; start then passes the size and the loop ends.
  while (start <= s.size()) {
    const std::size_t end = std::min(s.find(',', start), s.size());
    const std::string_view piece = s.substr(start, end - start);
    const std::size_t colon = piece.find(':');
    if (colon != std::string_view::npos) {
      // Only the first two parts count: "a:b:c" maps a to b.
      const std::string_view value = piece.substr(colon + 1, piece.find(':', colon + 1) - colon - 1);
      // emplace refuses a key that is already there, and the whole result is dropped instead of
      // keeping the first value.
      if (!result.emplace(std::string(piece.substr(0, colon)), std::string(value)).second) return {};
    }
    start = end + 1;
  }
  return result;
}

std::string Utils::GetDeviceID() { return engine::SystemInfo::deviceUniqueIdentifier(); }

// The length is checked before trimming, so blanks count towards the 8: " 123456 " and "+1234567"
// pass, "1234567" does not.
bool Utils::ValidateCustomId(std::string_view id) {
  if (id.size() != 8) return false;
  // A 32-bit integer in the plain style: blanks around, an optional sign, digits.
  const auto blank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
  std::size_t first = 0, last = id.size();
  while (first < last && blank(id[first])) ++first;
  while (last > first && blank(id[last - 1])) --last;
  if (first < last && (id[first] == '+' || id[first] == '-')) ++first;
  // Catches text with no digits left, such as a lone sign, which all_of would accept as an empty
  // range.
  if (first == last) return false;
  // At most 8 digits always fit in 32 bits.
  return std::all_of(id.begin() + static_cast<std::ptrdiff_t>(first), id.begin() + static_cast<std::ptrdiff_t>(last),
                     [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Brings the angle back by one turn at most, then limits it: 370 becomes 10 before the comparison
// with min and max.
float Utils::ClampAngle(float angle, float min, float max) {
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

// Looks at direct children only, by each child's own active flag.
int Utils::ChildCountActive(const engine::Transform& t) {
  int count = 0;
  for (int i = 0; i < t.childCount(); ++i)
    if (t.GetChild(i)->gameObject().activeSelf()) ++count;
  return count;
}

// The result falls as playerPos grows, each place costing 7 before scaling. With 9 players, place
// 1 gives 35 - 7 * (1 + 1) = 21 and place 9 gives -35. The share runs from 1.0 at division 0 to
// 0.3 at division 24, so at division 0 these become 21 / 9, rounded to 2, and -35 / 9, rounded to
// -4. Fewer than one point gives -4 before the standing is looked at.
int Utils::GetLeaguePromotion(int currentDivision, int playerCount, int playerPos, int totalPoints) {
  if (totalPoints < 1) return -4;
  // No players leaves nothing to divide by.
  if (playerCount <= 0) return 0;
  const auto n = static_cast<float>(playerCount);
  const auto p = static_cast<float>(playerPos);
  const int inner = engine::Mathf::RoundToInt((n + 1.f) * 3.5f - 7.f * (std::floor(n * 0.2f) + p));
  const float share = static_cast<float>(24 - currentDivision) * 0.7f / 24.f + 0.3f;
  return engine::Mathf::RoundToInt(share * static_cast<float>(inner) / n);
}

engine::Routine Utils::AnimateScroller(engine::ScrollRect* scrollRect, float target) {
  if (!scrollRect) {
    engine::Debug::LogError("AnimateScroller: no scroll view to slide");
    co_return;
  }
  engine::Ref<engine::RectTransform> content = scrollRect->content();
  if (!content) {
    engine::Debug::LogError("AnimateScroller: the scroll view '" + scrollRect->name() + "' has no content");
    co_return;
  }
  // The raw pointer can't tell whether the view still exists after a wait; this reference is what
  // the loop tests.
  const engine::Ref<engine::ScrollRect> scroll = scrollRect;
  // Lives in the routine's frame, so dragging returns when the frame is destroyed, by any of the
  // exits below or by a stop from outside.
  const ScrollDragBack dragBack(*scrollRect);
  scrollRect->set_velocity(engine::Vector2::zero());
  const float startTime = engine::Time::unscaledTime;
  const engine::Vector2 start = content->anchoredPosition();
  const engine::Vector2 goal{target, start.y};
  float progress = 0.f;
  while (progress < 1.f) {
    // Measured from the start time, not summed per frame, so uneven frames don't change the
    // duration: 0.1 s gives 0.3. The position is written before the loop condition is tested
    // again, so the step that reaches 1 is still applied.
    progress = (engine::Time::unscaledTime - startTime) * 3.f;
    content->set_anchoredPosition(engine::Vector2::Lerp(start, goal, progress));
    co_await engine::NextFrame{};
    // Either object may have been destroyed during the wait.
    if (!scroll || !content) co_return;
  }
}

}  // namespace Ferrovane::Utils
