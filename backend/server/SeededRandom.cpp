/*
 * Steps a linear congruential generator and maps its values onto a range by equal buckets.
 */
#include "backend/server/SeededRandom.h"

#include <cmath>
#include <stdexcept>

namespace backend::server {

std::int64_t SeededRandom::NextInt() {
  // Unsigned arithmetic wraps, where signed overflow would be undefined. From a state of 0 to m -
  // 1 the sum stays below 2^63, so the next state is in that range too.
  const std::uint64_t wrapped =
      static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(state_) + static_cast<std::uint64_t>(c);
  state_ = static_cast<std::int64_t>(wrapped) % m;
  return state_;
}

std::int64_t SeededRandom::NextRange(std::int64_t min, std::int64_t max) {
  if (max < min) throw std::invalid_argument("SeededRandom::NextRange: max is below min");
  const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
  // A range of m values would make the bucket floor((m - 1) / m) = 0.
  if (span >= static_cast<std::uint64_t>(m - 1)) throw std::invalid_argument("SeededRandom::NextRange: range too large");
  const auto range = static_cast<std::int64_t>(span) + 1;
  // For 1 to 6 the bucket is 357913941 and the limit 2147483646; v = 1000000000 falls in bucket 2
  // and gives 3.
  const double bucket = std::floor((static_cast<double>(m) - 1.0) / static_cast<double>(range));
  const double limit = bucket * static_cast<double>(range);
  std::int64_t v = NextInt();
  while (static_cast<double>(v) >= limit) v = NextInt();
  return min + static_cast<std::int64_t>(std::floor(static_cast<double>(v) / bucket));
}

}  // namespace backend::server
