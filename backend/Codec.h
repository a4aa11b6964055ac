/*
 * Turns byte strings into hex, Base64 or URL-safe Base64 text and back. The decoders return null
 * for text they refuse, never a partial result. The URL-safe pair is a layer over the plain Base64
 * pair: it swaps two characters and drops or restores the padding, and leaves the rest to the
 * plain functions.
 */
#pragma once

#include <openssl/evp.h>

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// Hex and Base64 text forms of byte strings (OpenSSL's encoder underneath).
class Codec {
 public:
  static std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Unsigned, so that bytes from 0x80 up don't give a negative index: 0xaf splits into 10 and
    // 15, written "af".
    for (unsigned char byte : bytes) {
      text.push_back(kDigits[byte >> 4]);
      text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
  }

  static std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
      const int high = HexValue(text[i]);
      const int low = HexValue(text[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
  }

  static std::string Base64(std::string_view bytes) {
    // Four characters for each started group of three bytes: 16 bytes take 4 * 6 = 24.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
  }

  // Strict: padded, no whitespace, only the standard alphabet.
  static std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    for (char c : text) {
      const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                      c == '/' || c == '=';
      if (!ok) return std::nullopt;
    }
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    // At most two "=" count as padding, and one before them is refused: "====" still has "==" in
    // front.
    if (text.substr(0, text.size() - padding).find('=') != std::string_view::npos) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes: "QQ==" decodes to 3 bytes, and taking off
    // 2 leaves the single byte "A".
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
  }

  // The URL-safe alphabet without padding (token parts).
  static std::string Base64Url(std::string_view bytes) {
    std::string text = Base64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
      if (c == '+') c = '-';
      if (c == '/') c = '_';
    }
    return text;
  }

  static std::optional<std::string> FromBase64Url(std::string_view text) {
    std::string standard(text);
    for (char& c : standard) {
      // Checked before the swap, or text in the standard alphabet would pass as well.
      if (c == '+' || c == '/' || c == '=') return std::nullopt;
      if (c == '-') c = '+';
      if (c == '_') c = '/';
    }
    // A single character left over holds 6 bits, too few for a byte. Otherwise the padding is
    // restored: 22 characters get two "=", 43 get one and 24 get none.
    if (standard.size() % 4 == 1) return std::nullopt;
    standard.append((4 - standard.size() % 4) % 4, '=');
    return FromBase64(standard);
  }

 private:
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

}  // namespace backend
