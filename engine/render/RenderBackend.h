#pragma once

#include "engine/render/FrameDrawList.h"

namespace engine {

// Draws frames. Graphics::SetBackend attaches one; the engine calls Draw in step 10 of every
// frame while it is attached.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const FrameDrawList& frame) = 0;
};

}  // namespace engine
