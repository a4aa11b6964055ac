#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Draws the mesh of its object's MeshFilter with its world matrix: sub-mesh i with material i
// (a renderer without materials draws with the error shader; extra materials are not drawn).
class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  void CollectDraws(FrameDrawList& frame) const override;

 private:
  const Mesh* CurrentMesh() const;
};

}  // namespace engine
