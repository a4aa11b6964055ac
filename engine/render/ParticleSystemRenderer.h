#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the live particles of the ParticleSystem on its object as camera-facing quads, with its
// material (a particle system adds one when it wakes without).
class ParticleSystemRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  void CollectDraws(FrameDrawList& frame) const override;
};

}  // namespace engine
