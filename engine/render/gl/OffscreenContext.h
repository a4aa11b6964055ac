#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GlContext.h"

struct osmesa_context;

namespace engine {

// A context without a display: Mesa's software renderer drawing into memory (OSMesa), for the
// headless runner's screenshots, tests and benchmarks.
class OffscreenContext : public GlContext {
 public:
  // Null, with the reason in `error`, when no 3.3 core context can be made.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error);
  ~OffscreenContext() override;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  const GlApi& gl() const override { return gl_; }
  // Resizes the buffer to the frame's size; a size it cannot draw logs an error (once per
  // size) and the frame is skipped.
  bool BeginFrame(int width, int height) override;
  // Waits until the frame is in memory.
  void EndFrame() override { gl_.Finish(); }

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  OffscreenContext() = default;
  bool Resize(int width, int height, std::string& error);

  osmesa_context* context_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  int width_ = 0;
  int height_ = 0;
  int refusedWidth_ = 0, refusedHeight_ = 0;  // the last size it could not draw (logged once)
  GlApi gl_;
};

}  // namespace engine
