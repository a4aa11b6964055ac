#include "engine/nav/NavMeshCorridor.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <optional>

#include "engine/nav/DetourConvert.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavSearchQueue.h"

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

NavMeshCorridor::~NavMeshCorridor() { NavSearchQueue::Remove(*this); }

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
  DropSearch();
}

bool NavMeshCorridor::isOnMesh() const { return mesh() != nullptr; }

Vector3 NavMeshCorridor::position() const { return nav::FromDetour(corridor_->getPos()); }

Vector3 NavMeshCorridor::target() const { return nav::FromDetour(corridor_->getTarget()); }

Vector3 NavMeshCorridor::destination() const { return pending_ ? wanted_.position : target(); }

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
    DropSearch();
    return true;
  }
  wanted_ = *goal;
  wantedUnreachable_ = unreachable;
  pending_ = true;
  NavSearchQueue::Enqueue(*this);
  NavSearchQueue::Run();  // at once, when this frame's searches leave room
  return pending_ || hasTarget_;
}

// Cheap path: slides the corridor's end to the new goal over the surface.
bool NavMeshCorridor::Stretch(NavMeshData& data, const NavMeshPoint& goal) {
  dtQueryFilter filter = nav::AreaFilter(areaMask_);
  nav::DetourPoint wanted(goal.position);
  return corridor_->moveTargetPosition(wanted, &data.query(), &filter) && corridor_->getLastPoly() == goal.polygon &&
         dtVdist2DSqr(corridor_->getTarget(), wanted) <= kSameTargetSqr;
}

dtNavMeshQuery* NavMeshCorridor::StartSearch(dtQueryFilter& filter) {
  NavMeshData* data = mesh();
  if (!data) {
    SearchLost();
    return nullptr;
  }
  dtNavMeshQuery& query = data->searchQuery();
  filter = nav::AreaFilter(areaMask_);
  searched_ = wanted_;
  searchedUnreachable_ = wantedUnreachable_;
  startPath_.assign(corridor_->getPath(), corridor_->getPath() + corridor_->getPathCount());
  ++searches_;
  if (dtStatusFailed(query.initSlicedFindPath(corridor_->getFirstPoly(), searched_.polygon, corridor_->getPos(),
                                              nav::DetourPoint(searched_.position), &filter))) {
    SearchLost();
    return nullptr;
  }
  return &query;
}

void NavMeshCorridor::FinishSearch(dtNavMeshQuery& query, unsigned int status) {
  std::vector<dtPolyRef>& path = SearchBuffer();
  int count = 0;
  if (dtStatusFailed(status) || dtStatusFailed(query.finalizeSlicedFindPath(path.data(), &count, kMaxCorridorPolygons)) ||
      count == 0) {
    SearchLost();
    return;
  }
  // The walker may have gone on along its old corridor while the search ran: the new path is
  // joined to the polygons it walked since.
  const auto at = std::find(startPath_.begin(), startPath_.end(), corridor_->getFirstPoly());
  if (at != startPath_.end())
    count = dtMergeCorridorStartMoved(path.data(), count, kMaxCorridorPolygons, startPath_.data(),
                                      static_cast<int>(at - startPath_.begin()) + 1);
  if (path[0] != corridor_->getFirstPoly()) {
    NavSearchQueue::Enqueue(*this);  // it left that corridor: search again from where it is
    return;
  }
  // A search that ran out of nodes or room ends at the point of its last polygon nearest to the goal.
  nav::DetourPoint to(searched_.position);
  float end[3] = {to.v[0], to.v[1], to.v[2]};
  const bool cut = path[count - 1] != searched_.polygon;
  if (cut) mesh()->query().closestPointOnPoly(path[count - 1], to, end, nullptr);
  partial_ = searchedUnreachable_ || cut;
  corridor_->setCorridor(end, path.data(), count);
  hasTarget_ = true;
  // The goal may have moved on while the search ran: stretched there, or searched again.
  if (wanted_.polygon == searched_.polygon && wanted_.position == searched_.position) {
    pending_ = false;
  } else if (Stretch(*mesh(), wanted_)) {
    partial_ = wantedUnreachable_;
    pending_ = false;
  } else {
    NavSearchQueue::Enqueue(*this);
  }
}

void NavMeshCorridor::SearchLost() {
  pending_ = false;
  ClearTarget();
}

void NavMeshCorridor::DropSearch() {
  if (!pending_) return;
  pending_ = false;
  NavSearchQueue::Remove(*this);
}

void NavMeshCorridor::ClearTarget() {
  if (isOnMesh()) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
  hasTarget_ = false;
  partial_ = false;
  DropSearch();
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
