#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

// A render texture's framebuffer: a colour texture and, when asked for, a depth buffer.
struct GlRenderTarget {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
};

// Textures in GPU memory: a Texture2D is uploaded once and again when its revision changes (or
// its filter or wrap mode); a RenderTexture gets a framebuffer the first time a camera draws into
// it or something samples it. Entries hold their texture weakly (see GlMeshCache).
class GlTextureCache {
 public:
  explicit GlTextureCache(const GlApi& gl);
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The texture to sample; the 1 x 1 white texture for none or one that cannot be shown.
  GLuint Get(const std::shared_ptr<const Texture>& texture);
  // Null (with an error logged once per texture) for a render texture that cannot be made.
  const GlRenderTarget* Target(const std::shared_ptr<const RenderTexture>& texture);
  GLuint white() const { return white_; }
  void Sweep();

  int uploads() const { return uploads_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    std::uint64_t revision = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    GLuint texture = 0;
    GlRenderTarget target;
    bool failed = false;
  };

  Entry& Find(const std::shared_ptr<const Texture>& texture, bool& fresh);
  void Upload(const Texture2D& texture, Entry& entry);
  void ApplySampling(const Texture& texture, Entry& entry, bool mipmaps);
  bool MakeTarget(const RenderTexture& texture, Entry& entry);
  void Free(Entry& entry);

  const GlApi& gl_;
  GLuint white_ = 0;
  std::unordered_map<const Texture*, Entry> entries_;
  int uploads_ = 0;
};

}  // namespace engine
