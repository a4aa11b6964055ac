#include "engine/nav/NavMeshData.h"

#include <DetourCommon.h>

#include <algorithm>
#include <limits>

#include "engine/nav/DetourConvert.h"

namespace engine {

namespace {

// Node pool of the shared query: enough for a search over every polygon of big stages.
int QueryNodeCount(int polygonCount) { return std::clamp(polygonCount, 2048, 65535); }

// Keeps the polygon whose closest point is nearest to `center` in true 3D distance
// (Detour's own nearest-polygon search discounts height differences up to the climb).
class NearestPolygon : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMeshQuery& query, const float* center) : query_(query) {
    dtVcopy(center_, center);
  }

  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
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
  float center_[3];
  float point_[3] = {0, 0, 0};
  dtPolyRef best_ = 0;
  float bestSqr_ = std::numeric_limits<float>::infinity();
};

}  // namespace

void NavMeshData::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMeshData::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, const Bounds& sourceBounds)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), settings_(settings), sourceBounds_(sourceBounds) {
  const dtNavMesh& readOnly = *mesh_;
  for (int i = 0; i < readOnly.getMaxTiles(); ++i) {
    const dtMeshTile* tile = readOnly.getTile(i);
    if (!tile || !tile->header) continue;
    ++tileCount_;
    polygonCount_ += tile->header->polyCount;
  }
  query_->init(mesh_.get(), QueryNodeCount(polygonCount_));
}

NavMeshData::~NavMeshData() = default;

std::optional<NavMeshPoint> NavMeshData::FindNearest(Vector3 position, Vector3 halfExtents,
                                                     int areaMask) const {
  dtQueryFilter filter = nav::AreaFilter(areaMask);
  nav::DetourPoint center(position);
  nav::DetourPoint extents(halfExtents);
  NearestPolygon nearest(*query_, center);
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
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(polygon, &tile, &poly))) return Vector3::zero();
  // Newell's method over the polygon's corners; Detour winds polygons clockwise seen from above.
  Vector3 normal;
  for (int i = 0; i < poly->vertCount; ++i) {
    Vector3 a = nav::FromDetour(&tile->verts[poly->verts[i] * 3]);
    Vector3 b = nav::FromDetour(&tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3]);
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
  }
  normal = normal.normalized();
  return normal.y < 0.f ? -normal : normal;
}

}  // namespace engine
