#pragma once

#include <cstdint>

namespace backend::server {

// The game's seeded linear congruential generator, to the bit (the server reproduces what the
// client previews from the same seed): 64-bit wrapping product and sum, truncated remainder by
// 2^31 - 1, and the bucket rule for ranges.
class SeededRandom {
 public:
  static constexpr std::int64_t m = 2147483647;
  static constexpr std::int64_t a = 1664525;
  static constexpr std::int64_t c = 1013904223;

  explicit SeededRandom(std::int64_t seed) : state_(seed) {}

  std::int64_t NextInt();
  // Both bounds inclusive. Throws std::invalid_argument when max < min or the range holds 2^31 - 1
  // values or more.
  std::int64_t NextRange(std::int64_t min, std::int64_t max);

 private:
  std::int64_t state_;
};

}  // namespace backend::server
