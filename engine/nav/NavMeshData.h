#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A point on a polygon of a navigation mesh.
struct NavMeshPoint {
  std::uint32_t polygon = 0;  // the polygon's reference in its mesh
  Vector3 position;
  float distance = 0.f;       // from the point that was looked up
};

// A baked navigation mesh (Detour tiles) with the query object that searches it.
// NavMeshBuilder makes it; it does not change afterwards. Main thread only.
class NavMeshData {
 public:
  // Takes ownership of `mesh`.
  NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, const Bounds& sourceBounds);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  const NavMeshBuildSettings& settings() const { return settings_; }
  // The box around the triangles it was baked from.
  const Bounds& sourceBounds() const { return sourceBounds_; }
  int polygonCount() const { return polygonCount_; }
  int tileCount() const { return tileCount_; }

  // The point of a polygon of `areaMask` nearest (in 3D) to `position`, among the polygons that
  // overlap the box `position` ± `halfExtents`.
  std::optional<NavMeshPoint> FindNearest(Vector3 position, Vector3 halfExtents, int areaMask) const;
  // The connected part of the mesh a polygon belongs to (polygons of one island reach each
  // other over the surface), -1 when the reference is not of this mesh.
  int IslandOf(std::uint32_t polygon) const;
  // The point of `island` nearest (in 3D) to `position` on a polygon of `areaMask`, however far:
  // where a path from that island towards `position` gets closest to it.
  std::optional<NavMeshPoint> NearestOnIsland(Vector3 position, int island, int areaMask) const;
  // Area index of a polygon (0 for baked floor), -1 when the reference is not of this mesh.
  int AreaOf(std::uint32_t polygon) const;
  // Upward unit normal of a polygon, zero when the reference is not of this mesh.
  Vector3 NormalOf(std::uint32_t polygon) const;

  dtNavMesh& detourMesh() const { return *mesh_; }
  // Shared by every query on this mesh (not re-entrant).
  dtNavMeshQuery& query() const { return *query_; }
  // The agents' path searches, which NavSearchQueue runs over several frames.
  dtNavMeshQuery& searchQuery() const { return *searchQuery_; }

 private:
  struct MeshDeleter { void operator()(dtNavMesh* mesh) const; };
  struct IslandQuery {
    Vector3 position;
    int island = -1;
    int areaMask = 0;
    std::optional<NavMeshPoint> result;
  };
  void FindIslands();

  struct QueryDeleter { void operator()(dtNavMeshQuery* query) const; };

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> searchQuery_;
  NavMeshBuildSettings settings_;
  Bounds sourceBounds_;
  int polygonCount_ = 0;
  int tileCount_ = 0;
  std::vector<std::vector<int>> islands_;  // by tile index, then polygon index
  mutable IslandQuery lastIslandQuery_;     // agents chasing one target ask the same
};

}  // namespace engine
