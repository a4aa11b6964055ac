/*
 * Draws whole numbers by stepping one stored state and spreads them evenly over a range. NextInt
 * advances the state and returns it; NextRange checks its bounds, then draws from NextInt until a
 * value lies below the bucket limit. A rejected draw advances the state too, so one NextRange call
 * can use up several steps of the sequence.
 */
#include "game/foundation/utils/RandomNumberGenerator.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace Ferrovane::Utils {

namespace {

[[noreturn]] void RejectRange(std::int64_t min, std::int64_t max, const char* why) {
  std::string message = "RandomNumberGenerator.NextRange(" + std::to_string(min) + ", " +
                        std::to_string(max) + "): " + why;
  engine::Debug::LogError(message);
  throw std::invalid_argument(message);
}

}  // namespace

RandomNumberGenerator::RandomNumberGenerator(std::int64_t seed)
    : state_(seed == -1 ? engine::Random::Range(0, 2147483647) : seed) {}

std::int64_t RandomNumberGenerator::NextInt() {
  // Wrap the product and sum as unsigned 64-bit, then take the remainder with the dividend's sign.
  const std::uint64_t wrapped = static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(state_) +
                                static_cast<std::uint64_t>(c);
  // The new state is also the result: state 0 gives 1013904223.
  state_ = static_cast<std::int64_t>(wrapped) % m;
  return state_;
}

std::int64_t RandomNumberGenerator::NextRange(std::int64_t min, std::int64_t max) {
  if (max < min) RejectRange(min, max, "max is below min");
  // max - min cannot overflow as unsigned once max >= min.
  const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
  // A span of m - 1 means m values, which would make the bucket 0 and the division below
  // meaningless.
  if (span >= static_cast<std::uint64_t>(m - 1)) RejectRange(min, max, "range too large");

  const auto range = static_cast<std::int64_t>(span) + 1;
  // For 0 to 9 the bucket is 214748364 and the limit 2147483640; a draw of 1013904223 then gives
  // 4.
  const double bucket = std::floor((static_cast<double>(m) - 1.0) / static_cast<double>(range));
  const double limit = bucket * static_cast<double>(range);
  std::int64_t v = NextInt();
  while (static_cast<double>(v) >= limit) v = NextInt();
  return min + static_cast<std::int64_t>(std::floor(static_cast<double>(v) / bucket));
}

}  // namespace Ferrovane::Utils
