#pragma once

#include <cstddef>
#include <deque>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing and records what each frame would draw: the last `capacity` frames, oldest
// first. For tests and the headless runner.
class NullRenderBackend : public RenderBackend {
 public:
  explicit NullRenderBackend(std::size_t capacity = 4) : capacity_(capacity < 1 ? 1 : capacity) {}

  void Draw(const FrameDrawList& frame) override;

  const std::deque<FrameDrawList>& frames() const { return frames_; }
  // The newest frame; an empty list before the first.
  const FrameDrawList& lastFrame() const;
  // Frames drawn since made (or cleared), including those no longer kept.
  int drawCount() const { return drawCount_; }
  void Clear();

 private:
  std::size_t capacity_;
  std::deque<FrameDrawList> frames_;
  int drawCount_ = 0;
};

}  // namespace engine
