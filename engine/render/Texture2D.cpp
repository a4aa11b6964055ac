/*
 * Stores a texture's pixels in one byte array, bottom row first, and moves them in and out as
 * colours, raw bytes or encoded images. Reinitialize sets the size, the format and a zeroed buffer
 * together, and the offset arithmetic relies on the three agreeing. Pixel setters and
 * LoadRawTextureData leave the revision alone, so callers finish with Apply to announce the
 * change; LoadImage raises it through Reinitialize.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {

bool ValidSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= Texture2D::kMaxSize && height <= Texture2D::kMaxSize;
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture({}, 0, 0), format_(format), mipChain_(mipChain) {
  // The base starts at 0x0, so a refused size leaves no pixels. Reads then give a default colour
  // or an empty list, and single-pixel writes do nothing.
  if (!ValidSize(width, height)) {
    Debug::LogError("Texture2D: " + SizeText(width, height) + " is not a valid size; the texture is empty");
    return;
  }
  Reinitialize(width, height, format);
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  if (!ValidSize(width, height)) {
    Debug::LogError("Texture2D::Reinitialize: " + SizeText(width, height) + " is not a valid size");
    return false;
  }
  SetSize(width, height);
  format_ = format;
  // The cast makes the whole product size_t arithmetic instead of int. Old pixels are lost even
  // when the size stays the same.
  pixels_.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(format), 0);
  Touch();
  return true;
}

int Texture2D::WrapCoordinate(int value, int size) const {
  switch (wrapMode()) {
    // C++ remainders keep the sign of the value, hence the second modulo: with size 4, -1 % 4 is
    // -1, and (-1 + 4) % 4 is 3, the far edge.
    case TextureWrapMode::Repeat: return ((value % size) + size) % size;
    case TextureWrapMode::Mirror: {
      // One period is the image followed by its reflection, with the edge pixels doubled. With
      // size 4 the period is 8: 4 maps to 3, while -1 becomes 7 and maps to 0.
      int period = 2 * size;
      int m = ((value % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Clamp: break;
  }
  return value < 0 ? 0 : (value >= size ? size - 1 : value);
}

std::size_t Texture2D::Offset(int x, int y) const {
  return (static_cast<std::size_t>(y) * width() + x) * BytesPerPixel(format_);
}

Color32 Texture2D::Read(std::size_t offset) const {
  const std::uint8_t* p = pixels_.data() + offset;
  // RGB24 has no alpha byte, so it reads back as opaque; Write drops the alpha for the same
  // reason.
  return format_ == TextureFormat::RGB24 ? Color32(p[0], p[1], p[2], 255) : Color32(p[0], p[1], p[2], p[3]);
}

void Texture2D::Write(std::size_t offset, Color32 color) {
  std::uint8_t* p = pixels_.data() + offset;
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  if (format_ == TextureFormat::RGBA32) p[3] = color.a;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  // Also keeps WrapCoordinate from taking a remainder by a zero size.
  if (pixels_.empty()) return {};
  return Read(Offset(WrapCoordinate(x, width()), WrapCoordinate(y, height())));
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  // Writes ignore the wrap mode, unlike reads: a pixel outside the texture is dropped.
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  Write(Offset(x, y), color);
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32(color)); }

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> colors;
  const std::size_t count = static_cast<std::size_t>(width()) * height();
  colors.reserve(count);
  const int step = BytesPerPixel(format_);
  for (std::size_t i = 0; i < count; ++i) colors.push_back(Read(i * step));
  return colors;
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> colors;
  for (Color32 c : GetPixels32()) colors.push_back(c.ToColor());
  return colors;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
  const std::size_t count = static_cast<std::size_t>(width()) * height();
  // The count must match exactly, since the loop below writes without further bounds checks.
  if (colors.size() != count) {
    Debug::LogError("Texture2D::SetPixels: " + std::to_string(colors.size()) + " colours for a " +
                    SizeText(width(), height()) + " texture; nothing changed");
    return false;
  }
  const int step = BytesPerPixel(format_);
  for (std::size_t i = 0; i < count; ++i) Write(i * step, colors[i]);
  return true;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
  std::vector<Color32> bytes;
  bytes.reserve(colors.size());
  for (Color c : colors) bytes.emplace_back(c);
  // The count is checked there, after the conversion, so a wrong one is logged once and changes
  // nothing.
  return SetPixels32(bytes);
}

bool Texture2D::LoadRawTextureData(std::span<const std::uint8_t> data) {
  // Only the byte count can be checked; the data must already be in the current format, bottom row
  // first.
  if (data.size() != pixels_.size()) {
    Debug::LogError("Texture2D::LoadRawTextureData: " + std::to_string(data.size()) + " bytes for a " +
                    SizeText(width(), height()) + " texture that needs " + std::to_string(pixels_.size()) +
                    "; nothing loaded");
    return false;
  }
  pixels_.assign(data.begin(), data.end());
  return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded) {
  int w = 0, h = 0, channels = 0;
  // stb_image takes the length as an int, so longer input is turned away before the cast. This
  // call reads only the image's header, which lets the size be checked before memory is spent on
  // decoding.
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT32_MAX) ||
      !stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels)) {
    Debug::LogError("Texture2D::LoadImage: the data is not an image");
    return false;
  }
  if (!ValidSize(w, h)) {
    Debug::LogError("Texture2D::LoadImage: the image is " + SizeText(w, h) + ", beyond the texture limits");
    return false;
  }
  // stb_image reports 2 channels for grey with alpha and 4 for colour with alpha. Asking for 3 or
  // 4 expands grey images to colour and matches the format chosen below, so a decoded row and a
  // stored row have equal lengths.
  const bool alpha = channels == 2 || channels == 4;
  const int wanted = alpha ? 4 : 3;
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, wanted),
      stbi_image_free);
  if (!decoded) {
    Debug::LogError(std::string("Texture2D::LoadImage: ") + stbi_failure_reason());
    return false;
  }
  // Comes after decoding has succeeded, so a failed load keeps the old pixels, size and format.
  Reinitialize(w, h, alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
  const std::size_t row = static_cast<std::size_t>(w) * wanted;
  for (int y = 0; y < h; ++y) {  // image files list the top row first
    // Flips the rows: with h = 3, stored row 0 comes from decoded row 2 and stored row 2 from
    // decoded row 0.
    const stbi_uc* from = decoded.get() + static_cast<std::size_t>(h - 1 - y) * row;
    std::copy(from, from + row, pixels_.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<std::uint8_t> png;
  if (pixels_.empty()) return png;
  const int step = BytesPerPixel(format_);
  // Kept as a signed int because it is negated for the stride.
  const int row = width() * step;
  // The last row in memory is the image's top row; a negative stride writes it first.
  const std::uint8_t* top = pixels_.data() + static_cast<std::size_t>(height() - 1) * row;
  // The writer passes its output to this callback, which appends so that several chunks would join
  // up. It captures nothing, as it must convert to a plain function pointer, and gets the vector
  // through context.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width(), height(), step, top, -row)) {
    Debug::LogError("Texture2D::EncodeToPNG: encoding failed");
    // Drops partial output, so a failure returns an empty vector, as an empty texture does.
    png.clear();
  }
  return png;
}

// Both flags are ignored: the call only raises the revision, and the pixels stay readable.
void Texture2D::Apply(bool /*updateMipmaps*/, bool /*makeNoLongerReadable*/) { Touch(); }

}  // namespace engine
