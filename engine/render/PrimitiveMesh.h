#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder };

// Shared unit meshes of the simple shapes, built once on first use (main thread), with normals
// and uv, wound clockwise from outside like every mesh:
//   Cube: 1 x 1 x 1 around the origin.           Sphere: radius 0.5.
//   Cylinder: radius 0.5, from y -0.5 to 0.5, capped.
//   Capsule: radius 0.5, hemispheres joined by a straight part `straight` long along y
//            (so 1 + straight high); straight is clamped to 0..64 and rounded to 1/32, and
//            capsules of the same rounded length share one mesh.
class PrimitiveMesh {
 public:
  static std::shared_ptr<const Mesh> Get(PrimitiveType type);
  static std::shared_ptr<const Mesh> Capsule(float straight);
};

}  // namespace engine
