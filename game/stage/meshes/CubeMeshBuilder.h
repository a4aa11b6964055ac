#pragma once

#include "game/stage/meshes/MeshBuilderBase.h"

namespace Gridwell {

// Unit boxes: one quad per exposed face of every solid cell (walls).
class CubeMeshBuilder : public MeshBuilderBase {
 public:
  using MeshBuilderBase::MeshBuilderBase;

  void ThreadFunction() override;
};

}  // namespace Gridwell
