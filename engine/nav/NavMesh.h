#pragma once

#include <memory>
#include <optional>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// The result of NavMesh::SamplePosition.
struct NavMeshHit {
  Vector3 position = Vector3::positiveInfinity();
  Vector3 normal;
  float distance = Mathf::Infinity;
  int mask = 0;  // area mask of the polygon found (bit a for area a)
  bool hit = false;
};

// A mesh added to the registry. Once removed, no query or agent uses it any more.
struct NavMeshDataInstance {
  int id = 0;
  bool valid() const;  // added and not yet removed
  void Remove();
};

// The registry of live navigation meshes (several at once, one per stage) and the queries over
// all of them. Main thread only; Engine::Reset removes every mesh.
class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  // Half-size of the box in which agents, destinations and path ends are put onto a mesh.
  static constexpr Vector3 kPointSearchExtents{1.f, 2.f, 1.f};

  // A null mesh logs an error and gives an invalid instance.
  static NavMeshDataInstance AddNavMeshData(std::shared_ptr<NavMeshData> data);
  // Removing an instance that is not live does nothing.
  static void RemoveNavMeshData(NavMeshDataInstance instance);
  static void RemoveAllNavMeshData();

  // The nearest point within maxDistance of sourcePosition on a polygon of areaMask, over every
  // live mesh. On failure hit.hit is false and its position is infinite.
  static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
  // A path between the points (each put onto a mesh within kPointSearchExtents; both must land
  // on the same mesh). True for a complete or partial path.
  static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path);

  // The mesh of a live instance, null once it is removed.
  static NavMeshData* Find(int instanceId);
  struct Location {
    int instanceId = 0;
    NavMeshPoint point;
  };
  // The nearest point within position ± halfExtents over every live mesh.
  static std::optional<Location> Locate(Vector3 position, Vector3 halfExtents, int areaMask);
};

}  // namespace engine
