/*
 * Copies each frame into a bounded queue and drops the oldest ones, while the draw count keeps
 * rising.
 */
#include "engine/render/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::Draw(const FrameDrawList& frame) {
  frames_.push_back(frame);
  while (frames_.size() > capacity_) frames_.pop_front();
  ++drawCount_;
}

const FrameDrawList& NullRenderBackend::lastFrame() const {
  // Static, so the returned reference stays valid while no frame is kept.
  static const FrameDrawList empty;
  return frames_.empty() ? empty : frames_.back();
}

void NullRenderBackend::Clear() {
  frames_.clear();
  drawCount_ = 0;
}

}  // namespace engine
