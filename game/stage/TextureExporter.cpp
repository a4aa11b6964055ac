/*
 * Converts stage images to and from text through three layers: raw bytes, gzip and Base64.
 * Decoding peels them off in that order reversed and checks each result before the next step reads
 * it, so a failure is logged with its own reason and yields nullopt. Encoding checks the image
 * first, then packs it. Alpha and the image name are not stored, so neither survives a round trip.
 */
#include "game/stage/TextureExporter.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kGzipWindow = 15 + 16;  // zlib's window bits for a gzip wrapper
constexpr std::size_t kHeaderBytes = 2;
// Comes to 2 + 3 * 255 * 255 = 195077 bytes.
constexpr std::size_t kMaxBytes =
    kHeaderBytes + 3 * static_cast<std::size_t>(TextureExporter::kMaxSize) * TextureExporter::kMaxSize;

// The result is the same on every call; the callers here ignore it and return nullopt themselves.
bool Fail(const std::string& why) {
  engine::Debug::LogError("TextureExporter: " + why);
  return false;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict standard Base64: padded to whole quads, no whitespace, '=' only at the end.
std::optional<Bytes> FromBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  // EVP_DecodeBlock tolerates surrounding whitespace, so strictness has to be enforced here. A '='
  // before the counted padding fails this test too.
  for (char c : text.substr(0, text.size() - padding))
    if (!IsBase64Char(c)) return std::nullopt;
  Bytes bytes(text.size() / 4 * 3);
  const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (decoded < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" decodes to 3 bytes, and taking off the
  // padding of 2 leaves the 1 real byte.
  bytes.resize(static_cast<std::size_t>(decoded) - padding);
  return bytes;
}

std::string ToBase64(const Bytes& bytes) {
  // Every started group of 3 bytes takes 4 characters, so 5 bytes need 8. EVP_EncodeBlock also
  // writes a closing NUL, which lands on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

// Inflates one whole gzip stream of at most kMaxBytes; nullopt and the reason otherwise.
std::optional<Bytes> Gunzip(const Bytes& packed, std::string& why) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindow) != Z_OK) {
    why = "zlib could not start inflating";
    return std::nullopt;
  }
  Bytes out(kMaxBytes + 1);  // one byte more than allowed shows an oversized stream
  stream.next_in = const_cast<Bytes::value_type*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // The whole input and output buffers are supplied at once, so a single call either reaches the
  // end of the stream or fails.
  const int result = inflate(&stream, Z_FINISH);
  const std::size_t produced = out.size() - stream.avail_out;
  // Input left over after the stream's end means extra data, which is rejected rather than
  // ignored.
  const bool trailing = stream.avail_in != 0;
  inflateEnd(&stream);
  if (result == Z_STREAM_END && !trailing) {
    out.resize(produced);
    return out;
  }
  // The size test must come before Z_BUF_ERROR, because zlib reports that code both for a full
  // output buffer and for input that ran out.
  if (result == Z_STREAM_END)
    why = "data follows the gzip stream";
  else if (produced > kMaxBytes)
    why = "the inflated data exceeds " + std::to_string(kMaxBytes) + " bytes, the largest stage image";
  else if (result == Z_BUF_ERROR)
    why = "the gzip stream is cut short";
  else
    why = "the data is not a valid gzip stream";
  return std::nullopt;
}

std::optional<Bytes> Gzip(const Bytes& raw) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::nullopt;
  // deflateBound gives the worst-case size for these settings, so one deflate call can finish; the
  // unused tail is cut off afterwards.
  Bytes out(deflateBound(&stream, static_cast<uLong>(raw.size())));
  stream.next_in = const_cast<Bytes::value_type*>(raw.data());
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

std::optional<StageImage> TextureExporter::FromBase64String(std::string_view data) {
  const std::optional<Bytes> packed = FromBase64(data);
  if (!packed) {
    Fail("the stage image text is not valid Base64");
    return std::nullopt;
  }
  std::string why;
  const std::optional<Bytes> raw = Gunzip(*packed, why);
  if (!raw) {
    Fail("the stage image can't be inflated: " + why);
    return std::nullopt;
  }
  // Must precede the two reads below, since an empty stream inflates successfully to no bytes.
  if (raw->size() < kHeaderBytes) {
    Fail("the stage image has no size bytes");
    return std::nullopt;
  }
  StageImage image;
  // Each side comes from one byte, so it cannot exceed 255 and only zero needs rejecting.
  image.width = (*raw)[0];
  image.height = (*raw)[1];
  if (image.width < 1 || image.height < 1) {
    Fail("the stage image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
         "; both sides must be at least 1");
    return std::nullopt;
  }
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // A 2 x 3 image needs exactly 2 + 3 * 6 = 20 bytes. This equality also keeps the pixel loop,
  // which reads three bytes at a time, inside the buffer.
  if (raw->size() != kHeaderBytes + 3 * count) {
    Fail("the stage image is " + std::to_string(image.width) + " x " + std::to_string(image.height) + " and needs " +
         std::to_string(kHeaderBytes + 3 * count) + " bytes, but holds " + std::to_string(raw->size()));
    return std::nullopt;
  }
  image.pixels.reserve(count);
  for (std::size_t i = kHeaderBytes; i < raw->size(); i += 3)
    image.pixels.emplace_back((*raw)[i], (*raw)[i + 1], (*raw)[i + 2], 255);
  return image;
}

std::optional<std::string> TextureExporter::ToBase64String(const StageImage& image) {
  // Has to run before the casts to one byte below, where a width of 256 would wrap to 0.
  if (image.width < 1 || image.width > kMaxSize || image.height < 1 || image.height > kMaxSize) {
    Fail("the stage image \"" + image.name + "\" is " + std::to_string(image.width) + " x " +
         std::to_string(image.height) + "; stage images are 1 to 255 tiles on each side");
    return std::nullopt;
  }
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // A mismatch would give text whose length contradicts its header, which FromBase64String
  // refuses.
  if (image.pixels.size() != count) {
    Fail("the stage image \"" + image.name + "\" has " + std::to_string(image.pixels.size()) + " pixels for " +
         std::to_string(image.width) + " x " + std::to_string(image.height));
    return std::nullopt;
  }
  Bytes raw;
  raw.reserve(kHeaderBytes + 3 * count);
  raw.push_back(static_cast<std::uint8_t>(image.width));
  raw.push_back(static_cast<std::uint8_t>(image.height));
  for (const engine::Color32& pixel : image.pixels) raw.insert(raw.end(), {pixel.r, pixel.g, pixel.b});
  const std::optional<Bytes> packed = Gzip(raw);
  if (!packed) {
    Fail("zlib could not compress the stage image \"" + image.name + "\"");
    return std::nullopt;
  }
  return ToBase64(*packed);
}
