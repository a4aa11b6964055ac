/*
 * Stores a duration as one signed 64-bit count of milliseconds and derives each component from it
 * on demand. Constructors and factories convert their units into that count, so equal lengths
 * compare equal however they were written: 60 seconds equals 1 minute. The short accessors give
 * the part left over from the larger unit, while the total accessors give the whole span in one
 * unit with its fraction.
 */
#pragma once

#include <cstdint>

namespace Ferrovane::Utils {

// A signed duration in whole milliseconds with the usual components: days, then hours of the
// day, minutes of the hour, seconds of the minute. Components truncate toward zero, so a
// negative span has negative components.
class TimeSpan {
 public:
  static constexpr std::int64_t MillisecondsPerSecond = 1000;
  static constexpr std::int64_t MillisecondsPerMinute = 60 * MillisecondsPerSecond;
  static constexpr std::int64_t MillisecondsPerHour = 60 * MillisecondsPerMinute;
  static constexpr std::int64_t MillisecondsPerDay = 24 * MillisecondsPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t milliseconds) : ms_(milliseconds) {}
  // Parts may exceed their usual range and carry over: 90 minutes reads back as 1 hour and 30
  // minutes. The 64-bit constants widen each product, so 30 days, 2592000000 ms, does not overflow
  // an int.
  constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
      : ms_(days * MillisecondsPerDay + hours * MillisecondsPerHour + minutes * MillisecondsPerMinute +
            seconds * MillisecondsPerSecond + milliseconds) {}

  static constexpr TimeSpan FromMilliseconds(std::int64_t ms) { return TimeSpan(ms); }
  static constexpr TimeSpan FromSeconds(std::int64_t s) { return TimeSpan(s * MillisecondsPerSecond); }
  static constexpr TimeSpan FromHours(std::int64_t h) { return TimeSpan(h * MillisecondsPerHour); }

  constexpr int days() const { return static_cast<int>(ms_ / MillisecondsPerDay); }
  // For 1 day and 2 hours the division gives 26, and the remainder by 24 leaves 2. A span of -90
  // seconds has minutes -1 and seconds -30.
  constexpr int hours() const { return static_cast<int>(ms_ / MillisecondsPerHour % 24); }
  constexpr int minutes() const { return static_cast<int>(ms_ / MillisecondsPerMinute % 60); }
  constexpr int seconds() const { return static_cast<int>(ms_ / MillisecondsPerSecond % 60); }
  constexpr int milliseconds() const { return static_cast<int>(ms_ % MillisecondsPerSecond); }

  constexpr std::int64_t totalMilliseconds() const { return ms_; }
  // The cast comes before the division to keep the fraction: 36 hours gives 1.5 days.
  constexpr double totalDays() const { return static_cast<double>(ms_) / MillisecondsPerDay; }
  constexpr double totalHours() const { return static_cast<double>(ms_) / MillisecondsPerHour; }
  constexpr double totalMinutes() const { return static_cast<double>(ms_) / MillisecondsPerMinute; }

  friend constexpr bool operator==(TimeSpan, TimeSpan) = default;

 private:
  std::int64_t ms_ = 0;
};

}  // namespace Ferrovane::Utils
