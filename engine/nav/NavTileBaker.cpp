#include "engine/nav/NavTileBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/nav/DetourConvert.h"

namespace engine::nav {

namespace {

// Triangles only: merging them into larger polygons took most of the bake's time.
constexpr int kMaxVertsPerPolygon = 3;
constexpr float kMaxEdgeLength = 12.f;     // world units; longer contour edges are split
constexpr float kMaxContourError = 1.3f;   // cells a simplified contour may stray
constexpr int kMergeRegionCells = 20 * 20; // regions below this merge into neighbours
constexpr float kDetailSampleCells = 6.f;

// Keeps Recast's error lines (the rest of its log is dropped).
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  const std::string& lastError() const { return lastError_; }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError_.assign(msg, len);
  }

 private:
  std::string lastError_;
};

struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

using Heightfield = std::unique_ptr<rcHeightfield, HeightfieldDeleter>;
using Compact = std::unique_ptr<rcCompactHeightfield, CompactDeleter>;
using Contours = std::unique_ptr<rcContourSet, ContourDeleter>;
using PolyMesh = std::unique_ptr<rcPolyMesh, PolyMeshDeleter>;
using Detail = std::unique_ptr<rcPolyMeshDetail, DetailDeleter>;

// Cells needed to cover `length`, ignoring float noise just above a whole number.
int CellsCovering(float length, float cell) { return static_cast<int>(std::ceil(length / cell - 1e-4f)); }

TileBakeResult Failed(int tileX, int tileZ, const char* step, const BakeContext& context) {
  std::string error = std::string(step) + " failed on tile (" + std::to_string(tileX) + ", " +
                      std::to_string(tileZ) + ")";
  if (!context.lastError().empty()) error += ": " + context.lastError();
  return {TileData(), error};
}


// Height of triangle a, b, c (x, y, z each) above the ground point (x, z), when the point lies on
// the triangle's ground shadow (edges included).
bool HeightOnTriangle(const float* a, const float* b, const float* c, float x, float z, float& y) {
  constexpr float kOnEdge = 1e-6f;
  const float area = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
  if (area == 0.f) return false;
  const float u = ((b[0] - x) * (c[2] - z) - (c[0] - x) * (b[2] - z)) / area;
  const float v = ((c[0] - x) * (a[2] - z) - (a[0] - x) * (c[2] - z)) / area;
  const float w = 1.f - u - v;
  if (u < -kOnEdge || v < -kOnEdge || w < -kOnEdge) return false;
  y = u * a[1] + v * b[1] + w * c[1];
  return true;
}

// Recast marks every cell a triangle touches, so a floor edge that lies on a cell border gains
// the cell beyond it whenever float noise puts the edge a hair over, and the mesh then comes a
// cell closer to that wall. A span stays walkable only when its cell's centre lies on a walkable
// triangle within `climb` of its height.
void DropCellsOffTheFloor(rcCompactHeightfield& field, const float* vertices, const std::vector<int>& triangles,
                          const std::vector<unsigned char>& walkable, float climb) {
  const float cs = field.cs;
  std::vector<std::pair<int, float>> floorAt;  // cell index, floor height at its centre
  for (size_t t = 0; t < walkable.size(); ++t) {
    if (!walkable[t]) continue;
    const float* v[3] = {&vertices[triangles[t * 3] * 3], &vertices[triangles[t * 3 + 1] * 3],
                         &vertices[triangles[t * 3 + 2] * 3]};
    auto cellRange = [&](int axis, int count, int& first, int& last) {
      const float lo = std::min({v[0][axis], v[1][axis], v[2][axis]}) - field.bmin[axis];
      const float hi = std::max({v[0][axis], v[1][axis], v[2][axis]}) - field.bmin[axis];
      first = std::max(0, static_cast<int>(std::floor(lo / cs - 0.5f)));
      last = std::min(count - 1, static_cast<int>(std::ceil(hi / cs - 0.5f)));
    };
    int x0, x1, z0, z1;
    cellRange(0, field.width, x0, x1);
    cellRange(2, field.height, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        float y = 0.f;
        if (HeightOnTriangle(v[0], v[1], v[2], field.bmin[0] + (x + 0.5f) * cs, field.bmin[2] + (z + 0.5f) * cs, y))
          floorAt.emplace_back(x + z * field.width, y);
      }
  }
  std::sort(floorAt.begin(), floorAt.end());
  auto next = floorAt.begin();
  for (int cell = 0; cell < field.width * field.height; ++cell) {
    auto first = next;
    while (next != floorAt.end() && next->first == cell) ++next;
    const rcCompactCell& c = field.cells[cell];
    for (unsigned int i = c.index, end = c.index + c.count; i < end; ++i) {
      const float top = field.bmin[1] + field.spans[i].y * field.ch;
      const bool onFloor = std::any_of(first, next, [&](const auto& f) { return std::abs(f.second - top) <= climb; });
      if (!onFloor) field.areas[i] = RC_NULL_AREA;
    }
  }
}

// Whether every span within `steps` cells from span `i` of cell (x, z) in direction `dir` is
// connected and walkable.
bool WalkableAlong(const rcCompactHeightfield& field, int x, int z, int i, int dir, int steps,
                   const std::vector<unsigned char>& areas) {
  for (int k = 0; k < steps; ++k) {
    const rcCompactSpan& span = field.spans[i];
    const int next = rcGetCon(span, dir);
    if (next == RC_NOT_CONNECTED) return false;
    x += rcGetDirOffsetX(dir);
    z += rcGetDirOffsetY(dir);
    i = static_cast<int>(field.cells[x + z * field.width].index) + next;
    if (areas[i] == RC_NULL_AREA) return false;
  }
  return true;
}

// Shrinks the walkable area by `radius` cells with a square, along x and then along z. Recast's
// own erosion measures rounded distances and keeps the cell diagonal to a wall's corner, which
// contour simplification then turns into an edge a cell closer to the wall's face.
void ErodeSquare(rcCompactHeightfield& field, int radius) {
  std::vector<unsigned char> before;
  for (const int dir : {0, 3}) {  // -x (and +x), then -z (and +z)
    before.assign(field.areas, field.areas + field.spanCount);
    for (int z = 0; z < field.height; ++z)
      for (int x = 0; x < field.width; ++x) {
        const rcCompactCell& c = field.cells[x + z * field.width];
        for (int i = static_cast<int>(c.index), end = static_cast<int>(c.index + c.count); i < end; ++i)
          if (before[i] != RC_NULL_AREA && (!WalkableAlong(field, x, z, i, dir, radius, before) ||
                                            !WalkableAlong(field, x, z, i, (dir + 2) % 4, radius, before)))
            field.areas[i] = RC_NULL_AREA;
      }
  }
}

}  // namespace

TileData::~TileData() {
  if (data_) dtFree(data_);
}

TileData::TileData(TileData&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(other.size_), polygonCount_(other.polygonCount_) {}

TileData& TileData::operator=(TileData&& other) noexcept {
  if (this != &other) {
    if (data_) dtFree(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = other.size_;
    polygonCount_ = other.polygonCount_;
  }
  return *this;
}

unsigned char* TileData::Release() { return std::exchange(data_, nullptr); }

NavTileBaker::NavTileBaker(const NavMeshBuildSettings& settings, const std::vector<float>& vertices,
                           const float origin[3], float maxY)
    : settings_(settings),
      vertices_(vertices),
      origin_{origin[0], origin[1], origin[2]},
      maxY_(maxY),
      walkableHeight_(CellsCovering(settings.agentHeight, settings.cellHeight)),
      walkableClimb_(static_cast<int>(std::floor(settings.maxClimb / settings.cellHeight + 1e-4f))),
      walkableRadius_(CellsCovering(settings.agentRadius, settings.cellSize)),
      borderSize_(walkableRadius_ + 3) {}

float NavTileBaker::tileWorldSize() const { return settings_.tileSize * settings_.cellSize; }
float NavTileBaker::borderWorldSize() const { return borderSize_ * settings_.cellSize; }

TileBakeResult NavTileBaker::Bake(int tileX, int tileZ, const std::vector<int>& triangles,
                                  const std::vector<unsigned char>& walkable) const {
  const float cs = settings_.cellSize;
  const float ch = settings_.cellHeight;
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.tileSize = settings_.tileSize;
  cfg.borderSize = borderSize_;
  cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  cfg.walkableSlopeAngle = settings_.maxSlope;
  cfg.walkableHeight = walkableHeight_;
  cfg.walkableClimb = walkableClimb_;
  cfg.walkableRadius = walkableRadius_;
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cs);
  cfg.maxSimplificationError = kMaxContourError;
  cfg.minRegionArea = static_cast<int>(std::lround(settings_.minRegionArea / (cs * cs)));
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = kMaxVertsPerPolygon;
  cfg.detailSampleDist = kDetailSampleCells * cs;
  cfg.detailSampleMaxError = ch;

  // The tile's own box; the heightfield reaches a border further on every side.
  float tileMin[3] = {origin_[0] + tileX * tileWorldSize(), origin_[1], origin_[2] + tileZ * tileWorldSize()};
  cfg.bmin[0] = tileMin[0] - borderWorldSize();
  cfg.bmin[1] = origin_[1];
  cfg.bmin[2] = tileMin[2] - borderWorldSize();
  cfg.bmax[0] = tileMin[0] + tileWorldSize() + borderWorldSize();
  cfg.bmax[1] = maxY_ + settings_.agentHeight;
  cfg.bmax[2] = tileMin[2] + tileWorldSize() + borderWorldSize();

  BakeContext context;
  const int vertexCount = static_cast<int>(vertices_.size() / 3);
  const int triangleCount = static_cast<int>(triangles.size() / 3);

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
    return Failed(tileX, tileZ, "heightfield", context);
  std::vector<unsigned char> areas(triangleCount);
  for (int i = 0; i < triangleCount; ++i) areas[i] = walkable[i] ? RC_WALKABLE_AREA : RC_NULL_AREA;
  if (!rcRasterizeTriangles(&context, vertices_.data(), vertexCount, triangles.data(), areas.data(),
                            triangleCount, *solid, cfg.walkableClimb))
    return Failed(tileX, tileZ, "rasterization", context);
  // No ledge filter: the source is floor only, so every floor edge would count as a ledge and
  // lose a cell on top of the agent radius.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

  Compact compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return Failed(tileX, tileZ, "compact heightfield", context);
  solid.reset();
  DropCellsOffTheFloor(*compact, vertices_.data(), triangles, walkable, settings_.maxClimb + ch);
  ErodeSquare(*compact, cfg.walkableRadius);
  if (!rcBuildRegionsMonotone(&context, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return Failed(tileX, tileZ, "regions", context);

  Contours contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Failed(tileX, tileZ, "contours", context);
  if (contours->nconts == 0) return {};

  PolyMesh polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys))
    return Failed(tileX, tileZ, "polygon mesh", context);
  if (polys->npolys == 0) return {};
  Detail detail;
  if (settings_.buildHeightMesh) {
    detail.reset(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
      return Failed(tileX, tileZ, "height mesh", context);
  }

  // Every polygon is floor: area 0, which area masks select with bit 0.
  for (int i = 0; i < polys->npolys; ++i) {
    polys->areas[i] = 0;
    polys->flags[i] = kFloorFlags;
  }

  // Recast rounds span tops up, so the surface sits one cell height above a flat source floor;
  // the tile is lowered by that cell so that the mesh lies on the floor.
  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  if (detail) {
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= ch;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
  }
  params.walkableHeight = settings_.agentHeight;
  params.walkableRadius = settings_.agentRadius;
  params.walkableClimb = settings_.maxClimb;
  params.tileX = tileX;
  params.tileY = tileZ;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.bmin[1] -= ch;
  params.bmax[1] -= ch;
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return Failed(tileX, tileZ, "Detour tile", context);
  return {TileData(data, size, polys->npolys), {}};
}

}  // namespace engine::nav
