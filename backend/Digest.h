#pragma once

#include <openssl/evp.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace backend {

// Message digests (OpenSSL underneath); results are raw bytes.
class Digest {
 public:
  static std::string Sha256(std::string_view data) {
    std::string out(32, '\0');
    unsigned int size = 0;
    // Fetched once: an implicit fetch per call takes OpenSSL's global locks.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (!sha256 || EVP_Digest(data.data(), data.size(), reinterpret_cast<unsigned char*>(out.data()), &size, sha256,
                              nullptr) != 1) {
      throw std::runtime_error("SHA-256 failed");
    }
    out.resize(size);
    return out;
  }
};

}  // namespace backend
