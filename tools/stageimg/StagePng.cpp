/*
 * Converts between stage images and PNG files, with a texture doing the decoding and encoding in
 * both directions. Reading passes the raw bytes through the texture and then checks every pixel;
 * writing fills a texture and saves what it encodes. Failures are reported on stderr and returned
 * as nullopt or false, not thrown.
 */
#include "tools/stageimg/StagePng.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "engine/render/Texture2D.h"

std::optional<std::vector<std::uint8_t>> StagePng::ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "can't read " << path << "\n";
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

bool StagePng::WriteBytes(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) std::cerr << "can't write " << path << "\n";
  return static_cast<bool>(file);
}

std::optional<StageImage> StagePng::Read(const std::string& path) {
  const auto bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  // The 1 by 1 size is a placeholder; loading replaces it, so the dimensions are read only
  // afterwards.
  engine::Texture2D texture(1, 1);
  if (!texture.LoadImage(*bytes)) {
    std::cerr << path << " is not a readable image\n";
    return std::nullopt;
  }
  StageImage image;
  image.name = std::filesystem::path(path).stem().string();
  image.width = texture.width();
  image.height = texture.height();
  image.pixels = texture.GetPixels32();  // bottom row first, as stage images are laid out
  for (const engine::Color32& pixel : image.pixels)
    if (pixel.a != 255) {
      // Write stores no alpha, so accepting such a pixel would lose its transparency on the way
      // back.
      std::cerr << path << " has pixels that are not opaque; stage images are RGB\n";
      return std::nullopt;
    }
  return image;
}

bool StagePng::Write(const StageImage& image, const std::string& path) {
  engine::Texture2D texture(image.width, image.height, engine::TextureFormat::RGB24);
  // A width that differs from the one asked for means the texture didn't take the size, so the
  // pixels aren't even tried.
  if (texture.width() != image.width || !texture.SetPixels32(image.pixels)) {
    std::cerr << "the image \"" << image.name << "\" can't be drawn as a PNG\n";
    return false;
  }
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();
  // An empty encoding stops here, before the target file is opened and truncated.
  return !png.empty() && WriteBytes(png, path);
}
