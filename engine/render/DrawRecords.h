#pragma once

#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/FrameDrawList.h"

namespace engine {

class Material;
class Mesh;

// Helpers that fill draw records the same way for renderers and immediate draws.
class DrawRecords {
 public:
  // The world box around a local box moved by a matrix.
  static Bounds WorldBounds(const Bounds& local, const Matrix4x4& localToWorld);
  // A mesh draw with the material's values copied out (the error shader's for none).
  static MeshDraw Mesh(std::shared_ptr<const engine::Mesh> mesh, int subMesh,
                       std::shared_ptr<const Material> material, const Matrix4x4& localToWorld, int layer);
};

}  // namespace engine
