/*
 * Turns a stage's floor tiles into a navigation mesh on a worker thread and puts it into the live
 * navigation data. Bake leaves a future in pending_, Add collects its result into data_ and
 * registers it, and Remove takes the registration back but keeps data_, so a later Add can
 * register the same mesh without a new bake.
 */
#include "game/actors/enemies/StageNavMesh.h"

#include <chrono>

#include "engine/nav/NavMeshBuilder.h"
#include "game/stage/StageImage.h"
#include "game/stage/StageLegend.h"

std::vector<engine::Vector2Int> StageNavMesh::FloorTiles(const StageImage& image,
                                                         const std::function<bool(engine::Color32)>& blocked) {
  std::vector<engine::Vector2Int> tiles;
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      const engine::Color32 c = image.GetPixel(column, row);
      if (c == StageLegend::obstacle || c == StageLegend::water || (blocked && blocked(c))) continue;
      tiles.emplace_back(column, row);
    }
  }
  return tiles;
}

StageNavMesh::~StageNavMesh() {
  Remove();
  if (pending_.valid()) pending_.wait();
}

void StageNavMesh::Bake(std::vector<engine::Vector2Int> tiles, engine::Vector3 origin,
                        engine::NavMeshBuildSettings settings) {
  Remove();
  // A bake still running is waited out before its future is replaced, so two bakes of one stage do
  // not overlap.
  if (pending_.valid()) pending_.wait();
  data_ = nullptr;
  // The worker owns its inputs; it touches no engine object.
  pending_ = std::async(std::launch::async, [tiles = std::move(tiles), origin, settings] {
    const auto start = std::chrono::steady_clock::now();
    std::vector<engine::Vector3> vertices;
    std::vector<int> indices;
    vertices.reserve(tiles.size() * 4);
    indices.reserve(tiles.size() * 6);
    for (const engine::Vector2Int& t : tiles) {
      const int first = static_cast<int>(vertices.size());
      const float x = origin.x + static_cast<float>(t.x);
      const float z = origin.z + static_cast<float>(t.y);
      vertices.insert(vertices.end(), {{x, origin.y, z}, {x + 1.f, origin.y, z}, {x + 1.f, origin.y, z + 1.f},
                                       {x, origin.y, z + 1.f}});
      // Two triangles share the diagonal from corner 0 to corner 2 and wind the same way. Tiles
      // share no vertices: the second tile starts at vertex 4, giving 4, 6, 5 and 4, 7, 6.
      indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    Result result;
    result.data = engine::NavMeshBuilder::BuildNavMeshData(settings, vertices, indices);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
  });
}

bool StageNavMesh::ready() const {
  // A wait of zero seconds polls the worker without blocking the frame.
  return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool StageNavMesh::Add() {
  if (pending_.valid()) {
    // get() blocks until the worker is done and leaves pending_ invalid, so baking() turns false
    // and a second Add skips this block.
    Result result = pending_.get();
    data_ = std::move(result.data);
    workerSeconds_ = result.seconds;
  }
  if (!data_) return false;
  // A mesh already added keeps its instance, so repeated calls do not register it twice.
  if (!instance_.valid()) instance_ = engine::NavMesh::AddNavMeshData(data_);
  return instance_.valid();
}

void StageNavMesh::Remove() {
  if (instance_.valid()) engine::NavMesh::RemoveNavMeshData(instance_);
  // Clearing the handle makes a second Remove do nothing and lets Add register again.
  instance_ = {};
}
