/*
 * Answers lookups on a baked Detour mesh: the nearest point, the connected island, the area and
 * the normal of a polygon. Construction counts the polygons, sizes the two query objects from that
 * count and then labels the polygons with island numbers. Nearest-point lookups let Detour collect
 * the polygons around a box and pass them to a visitor that keeps the closest, on request from one
 * island only. The island labels and the remembered last answer hold only while the mesh stays as
 * it was at construction.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourCommon.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/nav/DetourConvert.h"

namespace engine {

namespace {

// Node pool of the shared query: enough for a search over every polygon of big stages.
int QueryNodeCount(int polygonCount) { return std::clamp(polygonCount, 2048, 65535); }

// Keeps the polygon whose closest point is nearest to `center` in true 3D distance
// (Detour's own nearest-polygon search discounts height differences up to the climb).
// With an island given, only polygons of that island count.
class NearestPolygon : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMeshQuery& query, const float* center, const NavMeshData* islands = nullptr,
                 int island = -1)
      : query_(query), islands_(islands), island_(island) {
    dtVcopy(center_, center);
  }

  // Detour may deliver the polygons of one lookup in several batches, so the best so far is kept
  // in members between calls.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      // The island is tested first, which spares the closest-point work for polygons that cannot
      // count.
      if (islands_ && islands_->IslandOf(refs[i]) != island_) continue;
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
      float distanceSqr = dtVdistSqr(center_, closest);
      if (distanceSqr < bestSqr_) {
        bestSqr_ = distanceSqr;
        best_ = refs[i];
        dtVcopy(point_, closest);
      }
    }
  }

  dtPolyRef best() const { return best_; }
  const float* point() const { return point_; }
  float bestSqr() const { return bestSqr_; }

 private:
  const dtNavMeshQuery& query_;
  const NavMeshData* islands_;
  int island_;
  float center_[3];
  float point_[3] = {0, 0, 0};
  // 0 is Detour's null reference, so best() also tells whether something was found.
  dtPolyRef best_ = 0;
  float bestSqr_ = std::numeric_limits<float>::infinity();
};

}  // namespace

// What Detour allocated must go back through its own free functions, not through delete.
void NavMeshData::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMeshData::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, const Bounds& sourceBounds)
    : mesh_(mesh),
      query_(dtAllocNavMeshQuery()),
      searchQuery_(dtAllocNavMeshQuery()),
      settings_(settings),
      sourceBounds_(sourceBounds) {
  // Picks the const getTile, the overload Detour makes public.
  const dtNavMesh& readOnly = *mesh_;
  for (int i = 0; i < readOnly.getMaxTiles(); ++i) {
    const dtMeshTile* tile = readOnly.getTile(i);
    // A slot that holds no tile has no header.
    if (!tile || !tile->header) continue;
    ++tileCount_;
    polygonCount_ += tile->header->polyCount;
  }
  // Needs the final polygon count: 500 polygons get 2048 nodes, 100000 get 65535. There are two
  // queries because a path search spread over frames keeps its state in its query, where another
  // path search would overwrite it.
  query_->init(mesh_.get(), QueryNodeCount(polygonCount_));
  searchQuery_->init(mesh_.get(), QueryNodeCount(polygonCount_));
  FindIslands();
}

// Floods the polygons' links: each flood is one island.
void NavMeshData::FindIslands() {
  const dtNavMesh& mesh = *mesh_;
  // Sized by tile slots rather than by tiles in use, since references decode to a slot index.
  islands_.assign(mesh.getMaxTiles(), {});
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // -1 marks a polygon not yet reached; empty slots keep an empty list, which the loop below
    // passes over.
    if (tile && tile->header) islands_[i].assign(tile->header->polyCount, -1);
  }
  int next = 0;
  std::vector<dtPolyRef> open;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    for (int p = 0; p < static_cast<int>(islands_[i].size()); ++p) {
      if (islands_[i][p] >= 0) continue;
      const int island = next++;
      islands_[i][p] = island;
      // A polygon's reference is its tile's base with the polygon index in the low bits.
      open.assign(1, mesh.getPolyRefBase(mesh.getTile(i)) | static_cast<dtPolyRef>(p));
      while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        // A polygon's links form a chain within its tile, but may lead into neighbouring tiles, so
        // islands cross tile borders. Areas play no part: an island can hold polygons that an area
        // mask shuts out.
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
          const dtPolyRef neighbour = tile->links[k].ref;
          unsigned int salt = 0, tileIndex = 0, polyIndex = 0;
          mesh.decodePolyId(neighbour, salt, tileIndex, polyIndex);
          int& mark = islands_[tileIndex][polyIndex];
          if (mark >= 0) continue;
          // Marked when pushed, not when popped, so that a polygon reached from two sides is
          // queued once.
          mark = island;
          open.push_back(neighbour);
        }
      }
    }
  }
}

int NavMeshData::IslandOf(std::uint32_t polygon) const {
  // Keeps foreign or stale references from indexing outside the table.
  if (!mesh_->isValidPolyRef(polygon)) return -1;
  unsigned int salt = 0, tileIndex = 0, polyIndex = 0;
  mesh_->decodePolyId(polygon, salt, tileIndex, polyIndex);
  return islands_[tileIndex][polyIndex];
}

std::optional<NavMeshPoint> NavMeshData::NearestOnIsland(Vector3 position, int island, int areaMask) const {
  // One remembered answer, written even though the method is const, so two threads must not call
  // this on the same mesh.
  IslandQuery& last = lastIslandQuery_;
  if (last.island == island && last.areaMask == areaMask && last.position == position) return last.result;
  dtQueryFilter filter = nav::AreaFilter(areaMask);
  nav::DetourPoint center(position);
  // Boxes growing from the search extents until one holds a point nearer than its own half size
  // (nothing outside it can be nearer), or covers the whole mesh.
  const float reach = (sourceBounds_.size() + Vector3::one() * 2.f).magnitude() +
                      Vector3::Distance(position, sourceBounds_.center);
  std::optional<NavMeshPoint> found;
  for (float half = 1.f; !found; half *= 2.f) {
    NearestPolygon nearest(*query_, center, this, island);
    // The box is at least 2 high each way, even in the first round. The test below uses `half`,
    // the smaller extent, so its reasoning still holds.
    nav::DetourPoint extents(Vector3(half, std::max(half, 2.f), half));
    query_->queryPolygons(center, extents, &filter, &nearest);
    const float distance = nearest.best() ? dtMathSqrtf(nearest.bestSqr()) : Mathf::Infinity;
    // A point 1.3 away found with half 1 is not taken yet, as one at 1.1 may lie outside that box;
    // the round with half 2 settles it. Once `half` passes `reach` the distance no longer matters.
    if (nearest.best() && (distance <= half || half > reach))
      found = NavMeshPoint{nearest.best(), nav::FromDetour(nearest.point()), distance};
    // Ends the search when the island has no polygon of these areas. With a reach of 20 the last
    // round has half 32.
    if (half > reach) break;
  }
  // Finding nothing is remembered too, since that answer costs the most rounds.
  last = {position, island, areaMask, found};
  return found;
}

// Members go in reverse order, so the queries are freed before the mesh they point to.
NavMeshData::~NavMeshData() = default;

std::optional<NavMeshPoint> NavMeshData::FindNearest(Vector3 position, Vector3 halfExtents,
                                                     int areaMask) const {
  dtQueryFilter filter = nav::AreaFilter(areaMask);
  nav::DetourPoint center(position);
  nav::DetourPoint extents(halfExtents);
  NearestPolygon nearest(*query_, center);
  // The box selects polygons, not points: a polygon that reaches into it may have its closest
  // point outside, so the distance can exceed the extents.
  if (dtStatusFailed(query_->queryPolygons(center, extents, &filter, &nearest)) || !nearest.best())
    return std::nullopt;
  return NavMeshPoint{nearest.best(), nav::FromDetour(nearest.point()), dtMathSqrtf(nearest.bestSqr())};
}

int NavMeshData::AreaOf(std::uint32_t polygon) const {
  unsigned char area = 0;
  if (dtStatusFailed(mesh_->getPolyArea(polygon, &area))) return -1;
  return area;
}

Vector3 NavMeshData::NormalOf(std::uint32_t polygon) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  // The checked lookup, since the reference comes from the caller.
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(polygon, &tile, &poly))) return Vector3::zero();
  // Newell's method over the polygon's corners; Detour winds polygons clockwise seen from above.
  Vector3 normal;
  // Corners (0,0,0), (0,0,1), (1,0,1), (1,0,0) sum to (0,2,0), twice the area along the normal.
  // Summing over the edges needs no choice of three corners, which might lie on one line.
  for (int i = 0; i < poly->vertCount; ++i) {
    Vector3 a = nav::FromDetour(&tile->verts[poly->verts[i] * 3]);
    // The modulo joins the last corner to the first.
    Vector3 b = nav::FromDetour(&tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3]);
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
  }
  normal = normal.normalized();
  return normal.y < 0.f ? -normal : normal;
}

}  // namespace engine
