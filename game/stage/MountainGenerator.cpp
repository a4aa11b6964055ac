/*
 * Builds mountain bands on both sides of the corridor from a map of z rows to left (x) and right
 * (y) edges. Spawn moves lastPosz forward one band at a time, SpawnBand makes a left and a right
 * chunk, and Generate hands each to a pooled mesh. Old rows are dropped only after the bands are
 * built, since SpawnBand reads them.
 */
#include "game/stage/MountainGenerator.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/stage/StageManager.h"
#include "game/stage/meshes/ProceduralMesh.h"

namespace {

// A band's chunk at `position` whose cell is solid where the row has no edge or `solid` holds for
// the world column and the row's edges.
template <class Solid>
std::shared_ptr<Gridwell::Chunk> BandChunk(const MountainGenerator::Edges& edges, engine::Vector3Int position,
                                           engine::Vector3Int size, Solid solid) {
  auto chunk = std::make_shared<Gridwell::Chunk>(position, size);
  for (int z = 0; z < size.z; ++z) {
    const auto row = edges.find(position.z + z);
    for (int x = 0; x < size.x; ++x)
      if (row == edges.end() || solid(position.x + x, row->second)) chunk->SetBlock({x, 0, z});
  }
  return chunk;
}

}  // namespace

void MountainGenerator::Awake() { instance_ = this; }

void MountainGenerator::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void MountainGenerator::Spawn(Edges& edges, int maxZ) {
  // A chunkLength of 0 would never move lastPosz, and the loop below would not end.
  if (chunkLength < 1 || chunkWidth < 1) {
    engine::Debug::LogError("MountainGenerator: chunks of " + std::to_string(chunkWidth) + " x " +
                            std::to_string(chunkLength) + " tiles; both sides must be at least 1, no mountains are built");
    return;
  }
  // A band is built only when its end lies below maxZ. From -10 with length 10 and maxZ 25, bands
  // start at -10, 0 and 10, and lastPosz stops at 20. The wide type keeps the sum from
  // overflowing.
  while (static_cast<long long>(lastPosz) + chunkLength < maxZ) {
    SpawnBand(edges);
    // Moves on even when SpawnBand found no rows, so a gap is passed over and not tried again.
    lastPosz += chunkLength;
  }
  ForgetRowsBehindActiveStage(edges);
}

bool MountainGenerator::SpawnBand(const Edges& edges) {
  int left = INT_MIN;
  int right = INT_MAX;
  bool any = false;
  // The bound is inclusive, so the first row after the band also counts towards the innermost
  // edges.
  for (int z = lastPosz; z <= lastPosz + chunkLength; ++z) {
    const auto row = edges.find(z);
    if (row == edges.end()) continue;
    left = std::max(left, row->second.x);
    right = std::min(right, row->second.y);
    any = true;
  }
  if (!any) return false;
  const engine::Vector3Int size{chunkWidth, 1, chunkLength};
  // The chunk's last column is the innermost left edge. Left edges of -6 and -4 give left = -4,
  // and a width of 20 then covers columns -23 to -4; the row with edge -6 leaves columns -5 and -4
  // open.
  Generate(BandChunk(edges, {left + 1 - chunkWidth, 0, lastPosz}, size,
                     [](int column, engine::Vector2Int edge) { return column <= edge.x; }));
  Generate(BandChunk(edges, {right, 0, lastPosz}, size, [](int column, engine::Vector2Int edge) { return column >= edge.y; }));
  return true;
}

void MountainGenerator::ForgetRowsBehindActiveStage(Edges& edges) {
  StageManager* flow = StageManager::Instance();
  const Stage* active = flow ? flow->ActiveStage() : nullptr;
  // Without an active stage there is nothing to measure against, so all rows stay.
  if (!active) return;
  // Keys are gathered first and erased afterwards, because erasing inside the range loop would
  // invalidate its iterator.
  keysToRemove.clear();
  for (const auto& [z, edge] : edges)
    if (static_cast<float>(z) < active->startPosition.z) keysToRemove.push_back(z);
  for (int z : keysToRemove) edges.erase(z);
}

void MountainGenerator::Generate(std::shared_ptr<Gridwell::Chunk> chunk) {
  PoolItem* item = meshes ? meshes->OnShowPoolItem(engine::Vector3::zero(), engine::Quaternion::identity()) : nullptr;
  auto* mesh = dynamic_cast<ProceduralMesh*>(item);
  if (!mesh) {
    engine::Debug::LogError("MountainGenerator: the mountain pool gives no procedural mesh; a band stays bare");
    return;
  }
  mesh->Generate(std::move(chunk));
}

void MountainGenerator::HideAll() {
  lastPosz = -10;
  if (meshes) meshes->HideAll();
}
