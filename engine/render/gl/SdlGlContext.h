#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/gl/GlContext.h"

namespace engine {

// The OpenGL 3.3 core context of an SDL window, double-buffered with a 24-bit depth buffer.
// EndFrame swaps; it waits for the display's refresh only when the engine has no target frame
// rate of its own (Time::targetFrameRate), which otherwise paces the frames.
class SdlGlContext : public GlContext {
 public:
  // Null with the reason in `error`. The attributes must be set before the window is made:
  // call SetAttributes first, then create the window with SDL_WINDOW_OPENGL.
  static void SetAttributes();
  static std::unique_ptr<SdlGlContext> Create(SDL_Window* window, std::string& error);
  ~SdlGlContext() override;
  SdlGlContext(const SdlGlContext&) = delete;
  SdlGlContext& operator=(const SdlGlContext&) = delete;

  const GlApi& gl() const override { return gl_; }
  bool BeginFrame(int width, int height) override;
  void EndFrame() override;

 private:
  explicit SdlGlContext(SDL_Window* window) : window_(window) {}
  void UpdateSwapInterval();

  SDL_Window* window_;
  SDL_GLContext context_ = nullptr;
  int swapInterval_ = -2;  // not set yet
  GlApi gl_;
};

}  // namespace engine
