#include "engine/nav/NavMeshCorridor.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <optional>

#include "engine/nav/DetourConvert.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

namespace {

constexpr int kMaxCorridorPolygons = 1024;
constexpr float kSameTargetSqr = 1e-6f;  // a stretched target this close (squared, on the ground) counts

std::vector<dtPolyRef>& SearchBuffer() {
  static std::vector<dtPolyRef> buffer(kMaxCorridorPolygons);
  return buffer;
}

}  // namespace

NavMeshCorridor::NavMeshCorridor() : corridor_(std::make_unique<dtPathCorridor>()) {
  corridor_->init(kMaxCorridorPolygons);
}

NavMeshCorridor::~NavMeshCorridor() = default;

NavMeshData* NavMeshCorridor::mesh() const { return NavMesh::Find(meshId_); }

bool NavMeshCorridor::Place(Vector3 position, int areaMask) {
  std::optional<NavMesh::Location> found = NavMesh::Locate(position, NavMesh::kPointSearchExtents, areaMask);
  if (!found) return false;
  Clear();
  meshId_ = found->instanceId;
  areaMask_ = areaMask;
  corridor_->reset(found->point.polygon, nav::DetourPoint(found->point.position));
  return true;
}

void NavMeshCorridor::Clear() {
  meshId_ = 0;
  hasTarget_ = false;
  partial_ = false;
}

bool NavMeshCorridor::isOnMesh() const { return mesh() != nullptr; }

Vector3 NavMeshCorridor::position() const { return nav::FromDetour(corridor_->getPos()); }

Vector3 NavMeshCorridor::target() const { return nav::FromDetour(corridor_->getTarget()); }

bool NavMeshCorridor::SetTarget(Vector3 target) {
  NavMeshData* data = mesh();
  if (!data) return false;
  std::optional<NavMeshPoint> goal = data->FindNearest(target, NavMesh::kPointSearchExtents, areaMask_);
  if (!goal) return false;
  // A goal out of reach is replaced by the reachable point nearest to it.
  const int island = data->IslandOf(corridor_->getFirstPoly());
  const bool unreachable = data->IslandOf(goal->polygon) != island;
  if (unreachable) goal = data->NearestOnIsland(goal->position, island, areaMask_);
  if (!goal) return false;
  if (hasTarget_ && Stretch(*data, *goal)) {
    partial_ = unreachable;
    return true;
  }
  return Search(*goal, unreachable);
}

// Cheap path: slides the corridor's end to the new goal over the surface.
bool NavMeshCorridor::Stretch(NavMeshData& data, const NavMeshPoint& goal) {
  dtQueryFilter filter = nav::AreaFilter(areaMask_);
  nav::DetourPoint wanted(goal.position);
  return corridor_->moveTargetPosition(wanted, &data.query(), &filter) && corridor_->getLastPoly() == goal.polygon &&
         dtVdist2DSqr(corridor_->getTarget(), wanted) <= kSameTargetSqr;
}

bool NavMeshCorridor::Search(const NavMeshPoint& goal, bool unreachable) {
  NavMeshData& data = *mesh();
  dtNavMeshQuery& query = data.query();
  dtQueryFilter filter = nav::AreaFilter(areaMask_);
  std::vector<dtPolyRef>& path = SearchBuffer();
  nav::DetourPoint to(goal.position);
  int count = 0;
  ++searches_;
  dtStatus status = query.findPath(corridor_->getFirstPoly(), goal.polygon, corridor_->getPos(), to, &filter,
                                   path.data(), &count, kMaxCorridorPolygons);
  if (dtStatusFailed(status) || count == 0) {
    ClearTarget();
    return false;
  }
  // A search that ran out of nodes or room ends at the point of its last polygon nearest to the goal.
  float end[3] = {to.v[0], to.v[1], to.v[2]};
  const bool cut = path[count - 1] != goal.polygon;
  if (cut) query.closestPointOnPoly(path[count - 1], to, end, nullptr);
  partial_ = unreachable || cut;
  corridor_->setCorridor(end, path.data(), count);
  hasTarget_ = true;
  return true;
}

void NavMeshCorridor::ClearTarget() {
  if (isOnMesh()) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
  hasTarget_ = false;
  partial_ = false;
}

Vector3 NavMeshCorridor::MoveTo(Vector3 desired) {
  NavMeshData* data = mesh();
  if (!data) return position();
  dtQueryFilter filter = nav::AreaFilter(areaMask_);
  corridor_->movePosition(nav::DetourPoint(desired), &data->query(), &filter);
  // Without a target the corridor is just the polygon stood on.
  if (!hasTarget_) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
  return position();
}

std::vector<Vector3> NavMeshCorridor::Corners(int maxCorners, bool& reachesTarget) const {
  std::vector<Vector3> corners;
  reachesTarget = false;
  NavMeshData* data = mesh();
  if (!data || !hasTarget_ || maxCorners <= 0) return corners;
  dtQueryFilter filter = nav::AreaFilter(areaMask_);
  std::vector<float> points(maxCorners * 3);
  std::vector<unsigned char> flags(maxCorners);
  std::vector<dtPolyRef> polygons(maxCorners);
  int count = corridor_->findCorners(points.data(), flags.data(), polygons.data(), maxCorners, &data->query(), &filter);
  for (int i = 0; i < count; ++i) corners.push_back(nav::FromDetour(&points[i * 3]));
  reachesTarget = count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_END) != 0;
  // Detour drops corners within a centimetre of the walker; the end still counts, so that
  // walkers arrive exactly.
  if (count == 0 && dtVdistSqr(corridor_->getPos(), corridor_->getTarget()) > 0.f)
    corners.push_back(target());
  return corners;
}

float NavMeshCorridor::RemainingDistance() const {
  constexpr int kCornersMeasured = 32;
  if (!hasTarget_ || !isOnMesh()) return 0.f;
  bool reachesTarget = false;
  std::vector<Vector3> corners = Corners(kCornersMeasured, reachesTarget);
  return LengthAlong(corners, reachesTarget);
}

float NavMeshCorridor::LengthAlong(const std::vector<Vector3>& corners, bool reachesTarget) const {
  float total = 0.f;
  Vector3 from = position();
  for (Vector3 corner : corners) {
    total += Vector3::Distance(from, corner);
    from = corner;
  }
  if (!reachesTarget) total += Vector3::Distance(from, target());
  return total;
}

void NavMeshCorridor::OptimizeVisibility(Vector3 next, float range) {
  NavMeshData* data = mesh();
  if (!data || !hasTarget_) return;
  dtQueryFilter filter = nav::AreaFilter(areaMask_);
  corridor_->optimizePathVisibility(nav::DetourPoint(next), range, &data->query(), &filter);
}

void NavMeshCorridor::OptimizeTopology() {
  NavMeshData* data = mesh();
  if (!data || !hasTarget_) return;
  dtQueryFilter filter = nav::AreaFilter(areaMask_);
  corridor_->optimizePathTopology(&data->query(), &filter);
}

}  // namespace engine
