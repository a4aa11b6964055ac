#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };

// A texture whose pixels live in memory: 3 (RGB24) or 4 (RGBA32) bytes per pixel, rows from the
// bottom row up (y = 0 is the bottom). Reads of an RGB24 texture give alpha 1.
class Texture2D : public Texture {
 public:
  static constexpr int kMaxSize = 16384;

  // A size outside 1..kMaxSize logs an error and gives an empty (0 x 0) texture.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }
  static int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }

  // Out-of-range coordinates are clamped or wrapped by wrapMode, like sampling would.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Out-of-range coordinates are ignored.
  void SetPixel(int x, int y, Color color);
  void SetPixel32(int x, int y, Color32 color);

  // Every pixel, row by row from the bottom.
  std::vector<Color> GetPixels() const;
  std::vector<Color32> GetPixels32() const;
  // The count must be width x height; otherwise an error is logged and nothing changes.
  bool SetPixels(std::span<const Color> colors);
  bool SetPixels32(std::span<const Color32> colors);

  // The pixel bytes in the texture's format. Data of the wrong length logs an error, returns
  // false and leaves the texture as it was.
  bool LoadRawTextureData(std::span<const std::uint8_t> data);
  const std::vector<std::uint8_t>& GetRawTextureData() const { return pixels_; }

  // Decodes a PNG (or any image stb reads): the texture takes its size, RGBA32 for images with
  // alpha, else RGB24. Bad data logs an error, returns false and leaves the texture unchanged.
  bool LoadImage(std::span<const std::uint8_t> encoded);
  // The texture as a PNG file's bytes (empty for an empty texture).
  std::vector<std::uint8_t> EncodeToPNG() const;

  // Pixel writes are visible to reads at once; Apply marks them for upload to a backend.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  // Changes the size and format; the pixels become transparent black.
  bool Reinitialize(int width, int height, TextureFormat format);

 private:
  std::size_t Offset(int x, int y) const;
  int WrapCoordinate(int value, int size) const;
  Color32 Read(std::size_t offset) const;
  void Write(std::size_t offset, Color32 color);

  TextureFormat format_;
  bool mipChain_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
