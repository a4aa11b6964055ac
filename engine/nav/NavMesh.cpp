/*
 * Keeps the process-wide list of live navigation meshes and answers point and path queries over
 * it. Point queries ask each mesh in turn and keep the nearest answer together with its instance
 * id. A path query locates its start that way, then stays on that one mesh: it picks a reachable
 * end, searches a polygon corridor and pulls it straight into corners. Handles hold only an id, so
 * they turn invalid by themselves when their entry goes.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/DetourConvert.h"

namespace engine {

namespace {

// Sizes both the polygon and the corner buffer. A corridor that stops before the end polygon is
// reported as partial, not as a failure.
constexpr int kMaxPathPolygons = 4096;

struct Entry {
  int id;
  std::shared_ptr<NavMeshData> data;
};

struct Registry {
  std::vector<Entry> entries;
  // Starts at 1 because 0 marks an invalid instance, and is not reset when the meshes are removed,
  // so an old handle cannot match a newer mesh.
  int nextId = 1;
  bool resetHooked = false;
};

Registry& registry() {
  // Allocated once and not deleted, so the registry stays usable while other static objects are
  // being destroyed.
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

bool NavMeshDataInstance::valid() const { return NavMesh::Find(id) != nullptr; }
void NavMeshDataInstance::Remove() { NavMesh::RemoveNavMeshData(*this); }

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<NavMeshData> data) {
  if (!data) {
    Debug::LogError("NavMesh::AddNavMeshData: no mesh data");
    return {};
  }
  Registry& r = registry();
  // The hook is added once, however many meshes follow.
  if (!r.resetHooked) {
    Engine::AddResetHook(&NavMesh::RemoveAllNavMeshData);
    r.resetHooked = true;
  }
  r.entries.push_back({r.nextId, std::move(data)});
  return {r.nextId++};
}

void NavMesh::RemoveNavMeshData(NavMeshDataInstance instance) {
  std::erase_if(registry().entries, [&](const Entry& e) { return e.id == instance.id; });
}

void NavMesh::RemoveAllNavMeshData() { registry().entries.clear(); }

// The pointer is borrowed: the registry's share of the mesh ends when the entry is removed.
NavMeshData* NavMesh::Find(int instanceId) {
  if (instanceId == 0) return nullptr;
  for (const Entry& e : registry().entries)
    if (e.id == instanceId) return e.data.get();
  return nullptr;
}

std::optional<NavMesh::Location> NavMesh::Locate(Vector3 position, Vector3 halfExtents, int areaMask) {
  std::optional<Location> best;
  for (const Entry& e : registry().entries) {
    std::optional<NavMeshPoint> point = e.data->FindNearest(position, halfExtents, areaMask);
    // The strict comparison lets the mesh added first win a tie.
    if (point && (!best || point->distance < best->point.distance)) best = Location{e.id, *point};
  }
  return best;
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  if (!std::isfinite(maxDistance) || maxDistance < 0.f) return false;
  std::optional<Location> found = Locate(sourcePosition, Vector3::one() * maxDistance, areaMask);
  // The search volume is a box whose corners lie about 1.73 * maxDistance away, so a point found
  // there can still be too far.
  if (!found || found->point.distance > maxDistance) return false;
  const NavMeshData& data = *Find(found->instanceId);
  hit.position = found->point.position;
  hit.normal = data.NormalOf(found->point.polygon);
  hit.distance = found->point.distance;
  const int area = data.AreaOf(found->point.polygon);
  // Area 3 gives mask 8; a negative area gives 0 while the hit still counts.
  hit.mask = area >= 0 ? 1 << area : 0;
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path) {
  path.ClearCorners();
  std::optional<Location> start = Locate(sourcePosition, kPointSearchExtents, areaMask);
  if (!start) return false;
  NavMeshData& data = *Find(start->instanceId);
  // Only the start's mesh is asked, since polygon references mean nothing on another mesh.
  std::optional<NavMeshPoint> end = data.FindNearest(targetPosition, kPointSearchExtents, areaMask);
  if (!end) return false;
  // A target the start cannot reach: the path goes to the reachable point nearest to it.
  const int island = data.IslandOf(start->point.polygon);
  const bool unreachable = data.IslandOf(end->polygon) != island;
  // Moving the end onto the start's island first gives the search a goal it can reach; the path is
  // still marked partial.
  if (unreachable) end = data.NearestOnIsland(end->position, island, areaMask);
  if (!end) return false;

  dtNavMeshQuery& query = data.query();
  dtQueryFilter filter = nav::AreaFilter(areaMask);
  nav::DetourPoint from(start->point.position);
  nav::DetourPoint to(end->position);
  std::vector<dtPolyRef> polygons(kMaxPathPolygons);
  int count = 0;
  dtStatus status = query.findPath(start->point.polygon, end->polygon, from, to, &filter, polygons.data(),
                                   &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return false;

  // A search that ran out of nodes ends at the point of its last polygon nearest to the goal.
  float goal[3] = {to.v[0], to.v[1], to.v[2]};
  const bool cut = polygons[count - 1] != end->polygon;
  // Pulls the goal back onto the last polygon reached, so that the straight path ends inside the
  // corridor it is given.
  if (cut) query.closestPointOnPoly(polygons[count - 1], to, goal, nullptr);
  const bool partial = unreachable || cut;

  // Three floats per corner.
  std::vector<float> corners(kMaxPathPolygons * 3);
  int cornerCount = 0;
  if (dtStatusFailed(query.findStraightPath(from, goal, polygons.data(), count, corners.data(), nullptr, nullptr,
                                            &cornerCount, kMaxPathPolygons)))
    return false;
  for (int i = 0; i < cornerCount; ++i) path.corners_.push_back(nav::FromDetour(&corners[i * 3]));
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

}  // namespace engine
