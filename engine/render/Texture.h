#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// Base of the images a material or a UI graphic can show. Textures are assets shared through
// std::shared_ptr; `revision` rises whenever the contents change, so a backend knows when to
// upload again.
class Texture : public Object {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void set_filterMode(FilterMode mode) { filterMode_ = mode; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void set_wrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
  std::uint64_t revision() const { return revision_; }

 protected:
  Texture(std::string name, int width, int height) : Object(std::move(name)), width_(width), height_(height) {}
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void Touch() { ++revision_; }

 private:
  int width_ = 0;
  int height_ = 0;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
