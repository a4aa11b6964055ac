/*
 * Turns engine textures into OpenGL texture names, creating or refreshing the GPU copy at the
 * moment it is asked for. Get sends images through Find, Upload and ApplySampling, and render
 * textures through Target and MakeTarget; both paths share the entries_ map, keyed by the
 * texture's address. Sweep drops entries whose texture has died. Creating and freeing both issue
 * OpenGL calls, so the context must be current from construction to destruction.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/core/Debug.h"

namespace engine {

namespace {

GLint WrapOf(TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror:
      return GL_MIRRORED_REPEAT;
    case TextureWrapMode::Repeat:
      // Repeat leaves the switch and shares the final return, which also covers a value outside
      // the enum.
      break;
  }
  return GL_REPEAT;
}

}  // namespace

// The single white texel multiplies to no change in a shader, so untextured draws can use the same
// program. Nearest filtering is set because the default minifying filter expects mipmaps, which
// this texture lacks.
GlTextureCache::GlTextureCache(const GlApi& gl) : gl_(gl) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl_.GenTextures(1, &white_);
  gl_.BindTexture(GL_TEXTURE_2D, white_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) Free(entry);
  gl_.DeleteTextures(1, &white_);
}

// Returns the entry for the texture, adding one if needed. `fresh` tells the caller that the entry
// holds no GPU data for this texture yet and must be filled.
GlTextureCache::Entry& GlTextureCache::Find(const std::shared_ptr<const Texture>& texture, bool& fresh) {
  auto [it, added] = entries_.try_emplace(texture.get());
  Entry& entry = it->second;
  // A new texture may get the address of a dead one, so the key alone is not proof of identity.
  // Comparing ownership in both directions is; the weak pointer keeps the old control block alive,
  // so the two cannot be mistaken for each other.
  fresh = added || entry.source.owner_before(texture) || texture.owner_before(entry.source);
  if (fresh && !added) Free(entry);
  if (fresh) entry.source = texture;
  return entry;
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return white_;
  if (auto target = std::dynamic_pointer_cast<const RenderTexture>(texture)) {
    const GlRenderTarget* made = Target(target);
    return made ? made->color : white_;
  }
  const auto* image = dynamic_cast<const Texture2D*>(texture.get());
  if (!image || image->width() < 1 || image->height() < 1) return white_;
  bool fresh = false;
  Entry& entry = Find(texture, fresh);
  if (fresh || entry.revision != image->revision()) Upload(*image, entry);
  // A changed filter or wrap mode only needs new parameters, not new pixels. After an upload the
  // entry already matches and this is skipped.
  if (entry.filter != image->filterMode() || entry.wrap != image->wrapMode()) {
    gl_.BindTexture(GL_TEXTURE_2D, entry.texture);
    ApplySampling(*image, entry, image->mipChain());
  }
  return entry.texture;
}

void GlTextureCache::Upload(const Texture2D& image, Entry& entry) {
  ++uploads_;
  // A second upload reuses the name, so names handed out earlier for this texture stay valid.
  if (!entry.texture) gl_.GenTextures(1, &entry.texture);
  entry.revision = image.revision();
  const bool rgb = image.format() == TextureFormat::RGB24;
  gl_.BindTexture(GL_TEXTURE_2D, entry.texture);
  // Rows are read without padding. An RGB image 3 pixels wide has 9 bytes per row, while the
  // default alignment of 4 would step 12.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, image.width(), image.height(), 0, rgb ? GL_RGB : GL_RGBA,
                 GL_UNSIGNED_BYTE, image.GetRawTextureData().data());
  if (image.mipChain()) gl_.GenerateMipmap(GL_TEXTURE_2D);
  ApplySampling(image, entry, image.mipChain());
}

// Acts on whichever texture is bound, so the caller binds the entry's texture first. It also
// records the modes that Get compares against later.
void GlTextureCache::ApplySampling(const Texture& texture, Entry& entry, bool mipmaps) {
  entry.filter = texture.filterMode();
  entry.wrap = texture.wrapMode();
  const bool point = entry.filter == FilterMode::Point;
  GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
  // A mipmapped minifying filter is chosen only when the levels exist; without them the texture
  // would be incomplete and could not be sampled properly.
  if (mipmaps) minFilter = point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(entry.wrap));
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(entry.wrap));
}

const GlRenderTarget* GlTextureCache::Target(const std::shared_ptr<const RenderTexture>& texture) {
  if (!texture) return nullptr;
  bool fresh = false;
  Entry& entry = Find(texture, fresh);
  if (fresh) {
    // The outcome is kept in the entry, so a failed texture is neither retried nor logged on later
    // calls.
    entry.failed = !MakeTarget(*texture, entry);
    if (entry.failed)
      Debug::LogError("RenderTexture '" + texture->name() + "' (" + std::to_string(texture->width()) + "x" +
                      std::to_string(texture->height()) + ") cannot be drawn into");
  }
  return entry.failed ? nullptr : &entry.target;
}

// Builds the colour texture, the framebuffer and the optional depth buffer. On failure the names
// made so far stay in the entry until Free deletes them.
bool GlTextureCache::MakeTarget(const RenderTexture& texture, Entry& entry) {
  if (!texture.valid() || texture.format() != RenderTextureFormat::ARGB32) return false;
  GlRenderTarget& t = entry.target;
  t.width = texture.width();
  t.height = texture.height();
  gl_.GenTextures(1, &t.color);
  entry.texture = t.color;
  gl_.BindTexture(GL_TEXTURE_2D, t.color);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampling(texture, entry, false);
  gl_.GenFramebuffers(1, &t.framebuffer);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (texture.depth() > 0) {
    gl_.GenRenderbuffers(1, &t.depth);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // A requested depth of 24 or more gets 24 bits; anything from 1 to 23 gets 16.
    gl_.RenderbufferStorage(GL_RENDERBUFFER, texture.depth() >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                            t.width, t.height);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Framebuffer 0 is bound on return, whatever was bound before, so a caller binds the target it
  // wants afterwards.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void GlTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      // erase returns the next entry, so the iterator advances only in the other branch.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// A target's colour texture is the same name as entry.texture and is therefore deleted once,
// through that field. Clearing the names lets Find reuse the entry for another texture.
void GlTextureCache::Free(Entry& entry) {
  if (entry.target.framebuffer) gl_.DeleteFramebuffers(1, &entry.target.framebuffer);
  if (entry.target.depth) gl_.DeleteRenderbuffers(1, &entry.target.depth);
  if (entry.texture) gl_.DeleteTextures(1, &entry.texture);
  entry.texture = 0;
  entry.target = GlRenderTarget{};
  entry.revision = 0;
  entry.failed = false;
}

}  // namespace engine
