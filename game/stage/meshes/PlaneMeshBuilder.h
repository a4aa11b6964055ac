#pragma once

#include "game/stage/meshes/MeshBuilderBase.h"

namespace Gridwell {

// Flat tops at each solid cell's floor height (water): one quad per cell with nothing above it.
class PlaneMeshBuilder : public MeshBuilderBase {
 public:
  using MeshBuilderBase::MeshBuilderBase;

  // Only Up, when the cell above is outside or empty.
  void SetFaces() override;
  void ThreadFunction() override;
};

}  // namespace Gridwell
