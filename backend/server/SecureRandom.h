/*
 * Draws bytes from OpenSSL's RAND_bytes and shapes them into hex text or non-negative integers; a
 * failed draw throws, so the zero-filled buffer is never returned as random.
 */
#pragma once

#include <openssl/rand.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "backend/Codec.h"

namespace backend::server {

// Unpredictable values from OpenSSL's generator: tickets, ids, keys and seeds.
class SecureRandom {
 public:
  static std::string Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
      throw std::runtime_error("RAND_bytes failed");
    }
    return bytes;
  }

  static std::string Hex(std::size_t byteCount) { return Codec::Hex(Bytes(byteCount)); }

  // Uniform in 0 .. 2^bits - 1 (bits 1..63).
  static std::int64_t NonNegative(int bits) {
    std::uint64_t value = 0;
    const std::string bytes = Bytes(sizeof value);
    std::memcpy(&value, bytes.data(), sizeof value);
    // Keeps the top bits: with bits = 8 the shift is 56, leaving 0 to 255. A shift by 64, for bits
    // = 0, would be undefined.
    return static_cast<std::int64_t>(value >> (64 - bits));
  }
};

}  // namespace backend::server
