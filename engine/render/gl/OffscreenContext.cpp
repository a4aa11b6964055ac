/*
 * Provides an OpenGL context that draws into ordinary memory through OSMesa. Create makes the
 * context, attaches a buffer and loads the OpenGL functions; BeginFrame then makes sure, before
 * drawing, that the context is current and the buffer has the wanted size. Both rely on Resize,
 * which changes the stored buffer and size only on success.
 */
#include "engine/render/gl/OffscreenContext.h"

#include <GL/osmesa.h>

#include "engine/core/Debug.h"

namespace engine {

namespace {

void* Lookup(const char* name) { return reinterpret_cast<void*>(OSMesaGetProcAddress(name)); }

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string& error) {
  // Name and value pairs, closed by a zero.
  const int attributes[] = {OSMESA_FORMAT,
                            OSMESA_RGBA,
                            OSMESA_DEPTH_BITS,
                            24,
                            OSMESA_STENCIL_BITS,
                            0,
                            OSMESA_PROFILE,
                            OSMESA_CORE_PROFILE,
                            OSMESA_CONTEXT_MAJOR_VERSION,
                            3,
                            OSMESA_CONTEXT_MINOR_VERSION,
                            3,
                            0};
  std::unique_ptr<OffscreenContext> context(new OffscreenContext);
  context->context_ = OSMesaCreateContextAttribs(attributes, nullptr);
  if (!context->context_) {
    error = "OSMesa could not make an OpenGL 3.3 core context";
    return nullptr;
  }
  // Resize comes before loading because it also makes the context current. If either step fails,
  // the destructor releases the context.
  if (!context->Resize(width, height, error)) return nullptr;
  if (!context->gl_.Load(Lookup, error)) return nullptr;
  return context;
}

OffscreenContext::~OffscreenContext() {
  // Runs before the members are destroyed, so the context goes before the buffer it draws into.
  if (context_) OSMesaDestroyContext(context_);
}

bool OffscreenContext::Resize(int width, int height, std::string& error) {
  GLint maxWidth = 0, maxHeight = 0;
  OSMesaGetIntegerv(OSMESA_MAX_WIDTH, &maxWidth);
  OSMesaGetIntegerv(OSMESA_MAX_HEIGHT, &maxHeight);
  // A limit that was reported as 0 is treated as unknown and not enforced.
  if (width < 1 || height < 1 || (maxWidth > 0 && width > maxWidth) || (maxHeight > 0 && height > maxHeight)) {
    error = "the offscreen buffer cannot be " + SizeText(width, height);
    return false;
  }
  // Four bytes per pixel, zeroed; 640 x 480 takes 1,228,800. Widening before multiplying keeps
  // large sizes from overflowing int.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (!OSMesaMakeCurrent(context_, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
    error = "OSMesa could not draw into a " + SizeText(width, height) + " buffer";
    return false;
  }
  // Moving the vector keeps its storage address, which OSMesa now holds. The old buffer is freed
  // only here, once the context no longer draws into it.
  buffer_ = std::move(buffer);
  width_ = width;
  height_ = height;
  return true;
}

bool OffscreenContext::BeginFrame(int width, int height) {
  // The current context is checked as well, since another one may have been made current since the
  // last frame.
  if (width == width_ && height == height_ && OSMesaGetCurrentContext() == context_) return true;
  std::string error;
  if (Resize(width, height, error)) return true;
  // A size that keeps being refused is logged once, not every frame.
  if (width != refusedWidth_ || height != refusedHeight_) Debug::LogError("OffscreenContext: " + error);
  refusedWidth_ = width;
  refusedHeight_ = height;
  return false;
}

}  // namespace engine
