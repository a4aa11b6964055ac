#pragma once

#include <cstdint>

namespace Ferrovane::Utils {

// Seeded linear congruential generator. Stage picks and reward previews depend on its exact
// sequence, so the arithmetic is fixed: 64-bit wrapping product and sum, truncated remainder.
class RandomNumberGenerator {
 public:
  static constexpr std::int64_t m = 2147483647;  // 2^31 - 1
  static constexpr std::int64_t a = 1664525;
  static constexpr std::int64_t c = 1013904223;

  // A seed of -1 takes a seed from the engine's random instead.
  explicit RandomNumberGenerator(std::int64_t seed);

  std::int64_t NextInt();
  // Both bounds inclusive. Throws std::invalid_argument (and logs) when max < min or when the
  // range holds 2^31 - 1 values or more, which the bucket rule cannot draw from.
  std::int64_t NextRange(std::int64_t min, std::int64_t max);

  std::int64_t state() const { return state_; }

 private:
  std::int64_t state_;
};

}  // namespace Ferrovane::Utils
