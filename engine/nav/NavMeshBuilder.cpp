/*
 * Turns loose floor triangles into one Detour navigation mesh. The input is checked, copied into
 * flat arrays with a walkable flag per triangle, and dealt out to a grid of tiles on the ground
 * plane. Worker threads then bake the tiles, each into its own job, so that a counter is the only
 * thing they write in common. Once they have joined, the calling thread counts the polygons, sizes
 * Detour's references from them and adds the tiles to the mesh. A problem found on the way ends
 * the build with a logged message and a null result.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavTileBaker.h"

namespace engine {

namespace {

// Detour packs salt, tile and polygon indices into 32 bits and wants at least 10 for the salt.
constexpr int kTileAndPolygonBits = 22;
constexpr double kMaxTiles = 1 << 16;
// Recast keeps span heights in 13 bits.
constexpr float kMaxHeightCells = 8000.f;

std::shared_ptr<NavMeshData> Fail(const std::string& message) {
  Debug::LogError("NavMeshBuilder: " + message);
  return nullptr;
}

// Rounds up to a power of two and returns its exponent: 5 becomes 8 and gives 3 bits, 1 gives 0.
// Counts below 1 are treated as 1.
int BitsFor(int count) { return std::bit_width(std::bit_ceil(static_cast<unsigned>(std::max(count, 1)))) - 1; }

// The triangles of one tile (with its border), as vertex indices and walkable flags.
struct TileJob {
  int x = 0;
  int z = 0;
  std::vector<int> triangles;
  // One flag for three entries of `triangles`, so both must grow together.
  std::vector<unsigned char> walkable;
  nav::TileBakeResult result;
};

struct SourceMesh {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<unsigned char> walkable;  // per triangle
  Bounds bounds;
  float min[3];
  float max[3];
};

// Returns the problem as text, empty when there is none. The range check has to come before the
// finite check, which uses the indices to read vertices. Vertices that no triangle uses are not
// checked.
std::string CheckTriangles(std::span<const Vector3> vertices, std::span<const int> indices) {
  if (indices.empty()) return "no triangles to bake";
  if (indices.size() % 3 != 0) return "the index count " + std::to_string(indices.size()) + " is not a multiple of 3";
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
      return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) + ") is out of range for " +
             std::to_string(vertices.size()) + " vertices";
  for (int i : indices)
    if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
      return "vertex " + std::to_string(i) + " is not a finite point";
  return {};
}

// Flattens the vertices, flags walkable triangles (either winding) and bounds the referenced ones.
SourceMesh ReadSource(const NavMeshBuildSettings& settings, std::span<const Vector3> vertices,
                      std::span<const int> indices) {
  SourceMesh source;
  source.vertices.reserve(vertices.size() * 3);
  // Unused vertices are copied as well, so that the caller's indices still fit.
  for (Vector3 v : vertices) source.vertices.insert(source.vertices.end(), {v.x, v.y, v.z});
  const float minUp = std::cos(settings.maxSlope * Mathf::Deg2Rad);
  // Starts from a vertex in use, which needs at least one index; CheckTriangles has seen to that.
  Vector3 lo = vertices[indices[0]], hi = lo;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    Vector3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
    Vector3 normal = Vector3::Cross(b - a, c - a);
    float length = normal.magnitude();
    // Compares the normal's slope without dividing by its length. With maxSlope 45, minUp is about
    // 0.707, so a normal of length 4 needs a y of at least 2.83 up or down. Triangles without area
    // are not walkable but still get a flag, which keeps flag t / 3 in step with the indices.
    source.walkable.push_back(length > 0.f && std::abs(normal.y) >= minUp * length);
    for (Vector3 v : {a, b, c}) {
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
    }
  }
  source.bounds.SetMinMax(lo, hi);
  source.min[0] = lo.x; source.min[1] = lo.y; source.min[2] = lo.z;
  source.max[0] = hi.x; source.max[1] = hi.y; source.max[2] = hi.z;
  return source;
}

// Hands each triangle to every tile whose area plus border its box overlaps.
std::vector<TileJob> SplitIntoTiles(const SourceMesh& source, std::span<const int> indices,
                                    const nav::NavTileBaker& baker, int tilesX, int tilesZ) {
  std::vector<TileJob> grid(static_cast<size_t>(tilesX) * tilesZ);
  const float size = baker.tileWorldSize();
  const float border = baker.borderWorldSize();
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    // Only x and z count here: a tile is a column that takes in triangles at whatever height.
    float lo[2] = {Mathf::Infinity, Mathf::Infinity}, hi[2] = {Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (size_t k = 0; k < 3; ++k) {
      const float* v = &source.vertices[indices[t + k] * 3];
      lo[0] = std::min(lo[0], v[0]); hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]); hi[1] = std::max(hi[1], v[2]);
    }
    // With size 10, border 1 and origin 0, a point at 10.5 gives first 0 and last 1, so it goes to
    // both tiles. The clamp brings the floor's outer edge back into the grid: at 20 with two
    // tiles, last would be 2 and becomes 1.
    auto first = [&](float value, float origin, int count) {
      return std::clamp(static_cast<int>(std::floor((value - border - origin) / size)), 0, count - 1);
    };
    auto last = [&](float value, float origin, int count) {
      return std::clamp(static_cast<int>(std::floor((value + border - origin) / size)), 0, count - 1);
    };
    for (int z = first(lo[1], source.min[2], tilesZ); z <= last(hi[1], source.min[2], tilesZ); ++z)
      for (int x = first(lo[0], source.min[0], tilesX); x <= last(hi[0], source.min[0], tilesX); ++x) {
        TileJob& job = grid[static_cast<size_t>(z) * tilesX + x];
        job.triangles.insert(job.triangles.end(), indices.begin() + t, indices.begin() + t + 3);
        job.walkable.push_back(source.walkable[t / 3]);
      }
  }
  // Tiles without triangles are dropped, so a job's place in the list says nothing about its place
  // in the grid; x and z carry that.
  std::vector<TileJob> jobs;
  for (int z = 0; z < tilesZ; ++z)
    for (int x = 0; x < tilesX; ++x) {
      TileJob& job = grid[static_cast<size_t>(z) * tilesX + x];
      if (job.triangles.empty()) continue;
      job.x = x;
      job.z = z;
      jobs.push_back(std::move(job));
    }
  return jobs;
}

// Threads claim jobs by raising the shared counter, so a job is baked by one thread and a slow
// tile holds up only its own. Bake is called on one baker from several threads at once and must
// allow that, and `jobs` must not be resized meanwhile.
void BakeTiles(std::vector<TileJob>& jobs, const nav::NavTileBaker& baker, int maxThreads) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      // An exception leaving a thread's function would end the program, so it becomes the tile's
      // error, reported after the join.
      try {
        jobs[i].result = baker.Bake(jobs[i].x, jobs[i].z, jobs[i].triangles, jobs[i].walkable);
      } catch (const std::exception& e) {
        jobs[i].result.error = std::string("tile bake threw: ") + e.what();
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown.
  int threads = maxThreads > 0 ? maxThreads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads = std::min<int>(threads, static_cast<int>(jobs.size()));
  std::vector<std::thread> workers;
  try {
    // Starts at 1 because the calling thread works too: 3 jobs on 8 cores make two workers.
    for (int i = 1; i < threads; ++i) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones running and this one share the tiles.
  }
  work();
  // The workers use this function's locals by reference, and destroying a thread that was not
  // joined ends the program.
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              std::span<const Vector3> vertices,
                                                              std::span<const int> indices) {
  if (std::string problem = settings.Validate(); !problem.empty()) return Fail(problem);
  if (std::string problem = CheckTriangles(vertices, indices); !problem.empty()) return Fail(problem);

  SourceMesh source = ReadSource(settings, vertices, indices);
  nav::NavTileBaker baker(settings, source.vertices, source.min, source.max[1]);
  const float tileSize = baker.tileWorldSize();
  // Measured in tiles as floating point, so that a huge floor is turned down before the conversion
  // to int and before the grid is allocated.
  const double spanX = (source.max[0] - source.min[0]) / tileSize;
  const double spanZ = (source.max[2] - source.min[2]) / tileSize;
  if (spanX * spanZ > kMaxTiles) return Fail("the floor is too large for this cell and tile size");
  if ((source.max[1] - source.min[1] + settings.agentHeight) / settings.cellHeight > kMaxHeightCells)
    return Fail("the floor spans too many cell heights from its lowest to its highest point");
  // A span of 2.3 tiles needs 3; a span of 0 still needs one.
  const int tilesX = std::max(1, static_cast<int>(std::ceil(spanX)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil(spanZ)));

  std::vector<TileJob> jobs = SplitIntoTiles(source, indices, baker, tilesX, tilesZ);
  BakeTiles(jobs, baker, settings.maxThreads);

  int mostPolygons = 0;
  for (const TileJob& job : jobs) {
    // One failed tile fails the whole build; a tile that merely has no polygons does not.
    if (!job.result.error.empty()) return Fail(job.result.error);
    mostPolygons = std::max(mostPolygons, job.result.data.polygonCount());
  }
  if (mostPolygons == 0) return Fail("no walkable area in " + std::to_string(indices.size() / 3) + " triangles");
  // The whole grid is counted, empty tiles included. 300 tiles take 9 bits (512), which leaves 13
  // for polygons, at most 8192 in a tile.
  const int tileBits = BitsFor(tilesX * tilesZ);
  const int polygonBits = BitsFor(mostPolygons);
  if (tileBits + polygonBits > kTileAndPolygonBits)
    return Fail("too many tiles and polygons per tile (" + std::to_string(tilesX * tilesZ) + " tiles, up to " +
                std::to_string(mostPolygons) + " polygons); raise cellSize or lower tileSize");

  // The origin and tile size match the grid of SplitIntoTiles, so Detour finds the same tile for a
  // position as the job's x and z name.
  dtNavMeshParams params{};
  params.orig[0] = source.min[0];
  params.orig[1] = source.min[1];
  params.orig[2] = source.min[2];
  params.tileWidth = params.tileHeight = tileSize;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polygonBits;
  // Frees the mesh, with the tiles it already owns, on the early returns below.
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh(dtAllocNavMesh(), dtFreeNavMesh);
  if (!mesh || dtStatusFailed(mesh->init(&params))) return Fail("the Detour mesh could not be set up");
  for (TileJob& job : jobs) {
    if (job.result.data.empty()) continue;
    nav::TileData& tile = job.result.data;
    // Read before Release gives the buffer away.
    const int size = tile.size();
    unsigned char* bytes = tile.Release();
    // DT_TILE_FREE_DATA hands the bytes to the mesh, but only when the tile is added; after a
    // failure they are still ours to free.
    if (dtStatusFailed(mesh->addTile(bytes, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(bytes);
      return Fail("tile (" + std::to_string(job.x) + ", " + std::to_string(job.z) + ") could not be added");
    }
  }
  // The tiles have to be in place by now, since the constructor counts them and floods their
  // links.
  return std::make_shared<NavMeshData>(mesh.release(), settings, source.bounds);
}

}  // namespace engine
