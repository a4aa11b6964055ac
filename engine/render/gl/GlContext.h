#pragma once

#include "engine/render/gl/GlApi.h"

namespace engine {

// An OpenGL 3.3 core context the backend draws with: a window's or an offscreen one. It is
// current on the main thread for as long as it lives.
class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual const GlApi& gl() const = 0;
  // Called before a frame is drawn into the default framebuffer of the screen's size; an
  // offscreen context resizes its buffer to it. False when the context cannot draw that size.
  virtual bool BeginFrame(int width, int height) = 0;
  // Shows the drawn frame (a window swaps its buffers).
  virtual void EndFrame() = 0;
};

}  // namespace engine
