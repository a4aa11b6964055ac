/*
 * Turns raw bytes into gzip-compressed Base64 text and back, calling zlib and OpenSSL directly,
 * and builds small images from rows of characters. Packing runs Gzip and then Base64; unpacking
 * must go the other way, FromBase64 and then Gunzip. The functions share no state.
 */
#pragma once

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "game/stage/StageImage.h"

// Independent writers of the stage-image text form, so tests do not check the exporter against
// itself.
namespace stagetest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Gzip(const Bytes& raw) {
  z_stream s{};
  // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of the zlib
  // ones.
  deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The bound is taken after the init so that it counts the gzip wrapper; one Z_FINISH call can
  // then write everything.
  Bytes out(deflateBound(&s, static_cast<uLong>(raw.size())));
  s.next_in = const_cast<std::uint8_t*>(raw.data());
  s.avail_in = static_cast<uInt>(raw.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(out.size() - s.avail_out);
  deflateEnd(&s);
  return out;
}

inline Bytes Gunzip(const Bytes& packed) {
  z_stream s{};
  inflateInit2(&s, 15 + 16);
  // One MiB caps the output. The largest image, 255 x 255, needs 2 + 3 * 65025 = 195077 bytes.
  Bytes out(1 << 20);
  s.next_in = const_cast<std::uint8_t*>(packed.data());
  s.avail_in = static_cast<uInt>(packed.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  inflate(&s, Z_FINISH);
  out.resize(out.size() - s.avail_out);
  inflateEnd(&s);
  return out;
}

inline std::string Base64(const Bytes& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator; the
  // count it returns leaves that out.
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

inline Bytes FromBase64(const std::string& text) {
  Bytes bytes(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  bytes.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  // EVP_DecodeBlock counts padding as zero bytes, so "QQ==" decodes to 3 bytes and 2 must come off
  // to leave 1.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  bytes.resize(bytes.size() - padding);
  return bytes;
}

// The text of raw inflated bytes.
inline std::string Text(const Bytes& raw) { return Base64(Gzip(raw)); }

// An image from rows written top row first, one character per tile, through `colour`.
template <class Colour>
StageImage Image(const std::vector<std::string>& rowsTopFirst, Colour&& colour, std::string name = "test") {
  StageImage image;
  image.name = std::move(name);
  image.height = static_cast<int>(rowsTopFirst.size());
  image.width = image.height ? static_cast<int>(rowsTopFirst[0].size()) : 0;
  // Pixels are stored bottom row first, so the rows are walked backwards: {"ab", "cd"} is stored
  // as c, d, a, b.
  for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row)
    for (char c : *row) image.pixels.push_back(colour(c));
  return image;
}

}  // namespace stagetest
