#pragma once

#include <memory>
#include <span>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

// Bakes navigation meshes from walkable floor triangles (world space, three indices per
// triangle, either winding). The area is cut into tiles that are baked on worker threads.
class NavMeshBuilder {
 public:
  // Null, with a logged error, for bad settings, bad triangles or floor with no walkable area.
  static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                       std::span<const Vector3> vertices,
                                                       std::span<const int> indices);
};

}  // namespace engine
