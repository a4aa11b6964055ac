#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshData.h"

class dtPathCorridor;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {


// Where one walker stands on a navigation mesh, where it is going and the polygons between.
// A target that moves a little is followed by stretching the corridor's end along the surface;
// only a target that cannot be reached that way costs a new path search, run by NavSearchQueue
// (at once when this frame's searches leave room, else in a later frame). A target out of
// reach is replaced by the reachable point nearest to it.
class NavMeshCorridor {
 public:
  NavMeshCorridor();
  ~NavMeshCorridor();
  NavMeshCorridor(const NavMeshCorridor&) = delete;
  NavMeshCorridor& operator=(const NavMeshCorridor&) = delete;

  // Puts the walker onto the nearest point of a live mesh within NavMesh::kPointSearchExtents,
  // walking polygons of `areaMask`; any target is dropped. False, with nothing changed, when
  // there is no mesh point in reach.
  bool Place(Vector3 position, int areaMask);
  void Clear();
  // Placed on a mesh that is still live.
  bool isOnMesh() const;
  int meshInstanceId() const { return meshId_; }
  // The areas walked from now on.
  void set_areaMask(int areaMask) { areaMask_ = areaMask; }
  Vector3 position() const;

  // Sets where to go, put onto the walker's mesh. False, with nothing changed, when the point
  // is not near that mesh (or, dropping the old target, when the search failed at once).
  // While its search waits, the old target (if any) is kept and walked.
  bool SetTarget(Vector3 target);
  void ClearTarget();
  bool hasTarget() const { return hasTarget_; }
  // A search for a new target waits or runs.
  bool pending() const { return pending_; }
  // Where the path ends: the target, or the reachable point nearest to it when partial.
  Vector3 target() const;
  // Where it is going: the target whose search waits, else target().
  Vector3 destination() const;
  bool partial() const { return partial_; }
  // Full path searches run so far.
  int searchCount() const { return searches_; }

  // Walks towards `desired` along the surface, stopped by the mesh's edges; returns the
  // position reached.
  Vector3 MoveTo(Vector3 desired);
  // The straight path's corners ahead, up to `maxCorners`; `reachesTarget` tells whether the
  // last one is the end of the path.
  std::vector<Vector3> Corners(int maxCorners, bool& reachesTarget) const;
  // Length of the straight path to the end (0 without a target).
  float RemainingDistance() const;
  // Length from the position along `corners` (as Corners gave them) to the end.
  float LengthAlong(const std::vector<Vector3>& corners, bool reachesTarget) const;

  // Shortcuts the corridor towards `next` when it is visible within `range`.
  void OptimizeVisibility(Vector3 next, float range);
  // Local search that straightens the corridor's first polygons.
  void OptimizeTopology();

 private:
  NavMeshData* mesh() const;
  friend class NavSearchQueue;
  // The search queue's steps: the search query set up for the wanted goal (null, dropping the
  // target, when it cannot start); the path taken in once the search is done; a search that
  // cannot go on.
  dtNavMeshQuery* StartSearch(dtQueryFilter& filter);
  void FinishSearch(dtNavMeshQuery& query, unsigned int status);
  void SearchLost();
  void DropSearch();
  bool Stretch(NavMeshData& data, const NavMeshPoint& goal);

  std::unique_ptr<dtPathCorridor> corridor_;
  int meshId_ = 0;
  int areaMask_ = -1;
  bool hasTarget_ = false;
  bool partial_ = false;
  bool pending_ = false;
  NavMeshPoint wanted_;             // the goal waiting for a search
  bool wantedUnreachable_ = false;
  NavMeshPoint searched_;           // the goal of the search in flight
  bool searchedUnreachable_ = false;
  std::vector<unsigned int> startPath_;  // the corridor when that search started
  int searches_ = 0;
};

}  // namespace engine
