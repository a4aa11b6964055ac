#pragma once

#include "game/stage/meshes/MeshBuilderBase.h"

namespace Gridwell {

// Rolling tops (mountains): one quad per cell with nothing above it, 0.05 above the cell's floor,
// each corner raised by Perlin noise unless it lies on the solid region's rim, so the outline
// stays flat and neighbouring quads meet without seams.
class PerlinMeshBuilder : public MeshBuilderBase {
 public:
  using MeshBuilderBase::MeshBuilderBase;

  float perlinScale = 5.f;
  float perlinHeight = 3.f;

  // Every open side, as the cube builder, but only the tops count towards sizeEstimate.
  void SetFaces() override;
  void ThreadFunction() override;
  // The cell's index lies inside the block array and the cell is empty.
  bool CheckCorner(int x, int y, int z) const;

 private:
  engine::Vector3 Raised(engine::Vector3 corner, bool flat) const;
};

}  // namespace Gridwell
