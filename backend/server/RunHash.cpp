/*
 * Computes the hash that a run's end must carry, by joining argument values, key, time and salt
 * into one text and hashing it repeatedly. The order of the arguments counts, which is why they
 * are held in an ordered JSON type.
 */
#include "backend/server/RunHash.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "backend/Codec.h"

namespace backend::server {

namespace {

// Objects, null and fractional numbers add nothing, and arrays add their elements without
// separators: {"xp": 5, "items": ["a", "b"]} gives 5ab.
void AppendTextForm(std::string& text, const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    text += value.get_ref<const std::string&>();
  } else if (value.is_number_integer() || value.is_boolean()) {
    text += value.dump();
  } else if (value.is_array()) {
    for (const auto& element : value) AppendTextForm(text, element);
  }
}

}  // namespace

std::string RunHash::Sha512Hex(std::string_view text) {
  // Fetched once and reused for the life of the process; if the fetch fails, later calls throw as
  // well.
  static EVP_MD* const sha512 = EVP_MD_fetch(nullptr, "SHA512", nullptr);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!sha512 || EVP_Digest(text.data(), text.size(), digest, &size, sha512, nullptr) != 1) {
    throw std::runtime_error("SHA-512 failed");
  }
  return Codec::Hex(std::string_view(reinterpret_cast<const char*>(digest), size));
}

std::string RunHash::Compute(const nlohmann::ordered_json& arguments, std::string_view key, std::int64_t time,
                             int iterations, std::string_view salt) {
  std::string text;
  for (const auto& [name, value] : arguments.items()) {
    if (name != "hash") AppendTextForm(text, value);
  }
  text.append(key).append(std::to_string(time)).append(salt);
  // Each further round hashes the 128 hex characters of the round before, not its 64 raw bytes.
  for (int i = 0; i < iterations; ++i) text = Sha512Hex(text);
  return text;
}

}  // namespace backend::server
