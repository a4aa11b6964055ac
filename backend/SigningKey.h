#pragma once

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "backend/Codec.h"
#include "backend/Digest.h"

namespace backend {

// An Ed25519 key kept in a file of the backend's data folder (the 32-byte seed in hex, mode 0600).
// Both the backend and the local platform services open it by path, so header only. Thread-safe
// once made.
class SigningKey {
 public:
  static constexpr std::size_t kSignatureSize = 64;

  // Reads the key at `path`, or makes one there when there is none (also when another process makes
  // it at the same moment: the first file wins). Null with `error` set when the file cannot be read
  // or written or does not hold a key; an existing file is never overwritten.
  static std::optional<SigningKey> LoadOrCreate(const std::filesystem::path& path, std::string& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) return Load(path, error);
      if (Create(path, error)) return Load(path, error);
      if (!error.empty()) return std::nullopt;  // a real failure, not a lost race
    }
    error = "signing key " + path.filename().string() + " could not be created";
    return std::nullopt;
  }

  // A fresh key that lives in memory only.
  static SigningKey Generate() {
    std::string seed(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(seed.data()), 32) != 1) throw std::runtime_error("RAND_bytes failed");
    auto key = FromSeed(seed);
    if (!key) throw std::runtime_error("Ed25519 key generation failed");
    return *key;
  }

  // The raw 64-byte signature of `message`.
  std::string Sign(std::string_view message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string signature(kSignatureSize, '\0');
    std::size_t size = signature.size();
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1) {
      throw std::runtime_error("Ed25519 signing failed");
    }
    signature.resize(size);
    return signature;
  }

  bool Verify(std::string_view message, std::string_view signature) const {
    if (signature.size() != kSignatureSize) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  }

  // A public name of the key: hex of the first 20 bytes of the public key's SHA-256.
  std::string KeyId() const {
    std::string raw(32, '\0');
    std::size_t size = raw.size();
    if (EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size) != 1) {
      throw std::runtime_error("Ed25519 public key unavailable");
    }
    raw.resize(size);
    return Codec::Hex(Digest::Sha256(raw).substr(0, 20));
  }

 private:
  explicit SigningKey(std::shared_ptr<EVP_PKEY> key) : key_(std::move(key)) {}

  static std::optional<SigningKey> FromSeed(std::string_view seed) {
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char*>(seed.data()), seed.size());
    if (!key) return std::nullopt;
    return SigningKey(std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free));
  }

  static std::optional<SigningKey> Load(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.filename().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      error = "signing key " + name + " is not a regular file";
      return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      error = "signing key " + name + " could not be read";
      return std::nullopt;
    }
    std::string hex = text.str();
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
    const auto seed = Codec::FromHex(hex);
    auto key = seed && seed->size() == 32 ? FromSeed(*seed) : std::nullopt;
    if (!key) {
      error = "signing key " + name + " does not hold a key";
      return std::nullopt;
    }
    ::chmod(path.c_str(), 0600);  // keep it private even when someone loosened it
    return key;
  }

  // Writes a new key to a private temporary file and links it into place, so that readers never
  // see half a key and a concurrent creator keeps its own. False with `error` empty: lost the race.
  static bool Create(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.filename().string();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string seed(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(seed.data()), 32) != 1) {
      error = "no randomness for signing key " + name;
      return false;
    }
    std::string temp = (path.parent_path() / ("." + name + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) {
      error = "signing key " + name + " could not be created: " + std::strerror(errno);
      return false;
    }
    const std::string text = Codec::Hex(seed) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temp.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temp.c_str());
    if (linked || (written && linkError == EEXIST)) return linked;
    error = "signing key " + name + " could not be written: " + std::strerror(linkError);
    return false;
  }

  std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace backend
