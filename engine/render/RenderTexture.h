#pragma once

#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Depth };

// A texture a camera draws into (Camera::set_targetTexture). The backend owns the pixels; here
// it is the description: size, depth buffer bits, format, and whether it was created.
class RenderTexture : public Texture {
 public:
  static constexpr int kMaxSize = 16384;

  // depth is the depth buffer's bits: 0, 16, 24 or 32. An invalid size or depth logs an error;
  // such a texture never becomes created.
  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  int antiAliasing() const { return antiAliasing_; }
  void set_antiAliasing(int samples);  // 1, 2, 4 or 8

  // Creates the texture on the backend side; false (with the error) when its description is bad.
  bool Create();
  void Release();
  bool IsCreated() const { return created_; }
  bool valid() const { return valid_; }

 private:
  int depth_;
  RenderTextureFormat format_;
  int antiAliasing_ = 1;
  bool valid_ = false;
  bool created_ = false;
};

}  // namespace engine
