#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2Int.h"
#include "game/foundation/PoolBase.h"
#include "game/stage/meshes/Chunk.h"

// The mountains beside the corridor: bands of chunkLength rows, chunkWidth columns on each side,
// whose inner faces follow the corridor's edges row by row.
class MountainGenerator : public engine::Behaviour {
 public:
  using Edges = std::unordered_map<int, engine::Vector2Int>;

  int chunkLength = 10;
  int chunkWidth = 20;
  int lastPosz = -10;  // the z up to which mountains stand
  std::vector<int> keysToRemove;
  // Scene pool of ProceduralMesh items (the Perlin kind).
  engine::Ref<PoolBase> meshes;

  // The scene's generator, or null.
  static MountainGenerator* Instance() { return instance_.get(); }

  MountainGenerator() { keysToRemove.reserve(100); }

  // Adds bands until they reach maxZ (a band with no edge row is skipped), then forgets the edge
  // rows behind the active stage. Chunk sides below 1 are refused with a logged error.
  void Spawn(Edges& edges, int maxZ);
  // Shows an item of `meshes` at the origin and starts its build from the chunk.
  void Generate(std::shared_ptr<Gridwell::Chunk> chunk);
  // lastPosz back to -10 and every mountain hidden (a run's first stage).
  void HideAll();

  void Awake() override;
  void OnDestroy() override;

 private:
  // Builds the band that starts at lastPosz; false when no edge row falls into it.
  bool SpawnBand(const Edges& edges);
  void ForgetRowsBehindActiveStage(Edges& edges);

  static inline engine::Ref<MountainGenerator> instance_;
};
