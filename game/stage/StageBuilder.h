#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "game/stage/Stage.h"
#include "game/stage/StageImage.h"
#include "game/stage/meshes/Chunk.h"

class PoolBase;
class StageTextures;

// One build of a stage from its image, for StageTextures::GenerateFromImage: the edge pass, the
// placement pass (first matching rule per pixel), the random enemies, the wall and water meshes,
// the water edges, the saw rails and the navigation-mesh bake.
class StageBuilder {
 public:
  using Edges = std::unordered_map<int, engine::Vector2Int>;

  // "Not set" for a row's edges while they are being found; never stored.
  static constexpr int kUnset = 100000;

  // Why the builder cannot use the image (a broken size, or not exactly one exit pixel, in the
  // top row), or empty when it can.
  static std::string Refusal(const StageImage& image, engine::Color32 exitColour);

  // Items (enemies, hazards, pickups, the gate) the placement pass shows per step: one, as a
  // pool that has to grow makes its item from scratch (up to a millisecond).
  static constexpr int kItemsPerStep = 1;

  // `edges` (may be null) receives one row per image row. `keep` (may be null) holds `image`
  // for a build that runs in steps.
  StageBuilder(StageTextures& textures, const StageImage& image, std::unique_ptr<Stage> stage, Edges* edges,
               std::shared_ptr<const StageImage> keep = nullptr);

  // Every step at once.
  std::unique_ptr<Stage> Build();
  // One step of the build: the edges and the first tiles, further tiles, then the bake, the
  // random enemies, the meshes, the water edges and the saw rails. True once the stage is
  // complete.
  bool Step();
  // The stage, once Step has returned true.
  std::unique_ptr<Stage> TakeStage() { return std::move(stage_); }

 private:
  void Finish();
  // Whether placing a tile of this colour shows a pooled item.
  bool ShowsItem(engine::Color32 pixel) const;
  void EdgePass();
  // The row's corridor edges before they are widened by one column on each side.
  engine::Vector2Int RowEdges(int row) const;
  void Place(int column, int row);
  void Wall(engine::Vector3 at, int column, int row);
  void Water(engine::Vector3 at, int column, int row);
  void Exit(engine::Vector3 at);
  void Unknown(engine::Color32 colour, engine::Vector3 at, int column, int row);
  void SpawnRandomEnemies();
  void StartMesh(PoolBase* pool, std::shared_ptr<Gridwell::Chunk> chunk, const char* what);
  void BakeNavMesh();

  engine::Vector3 Tile(int column, int row) const;
  std::size_t Index(int column, int row) const;

  StageTextures& textures_;
  std::shared_ptr<const StageImage> keep_;
  const StageImage& image_;
  std::unique_ptr<Stage> stage_;
  Edges* edges_;
  engine::Vector3Int origin_;
  std::shared_ptr<Gridwell::Chunk> walls_;
  std::shared_ptr<Gridwell::Chunk> water_;
  std::vector<engine::Vector3> saws_;
  std::vector<engine::Vector3> randomEnemies_;
  std::vector<bool> blocked_;  // per pixel: a wall or water tile
  std::set<std::uint32_t> missingEnemyKinds_;  // logged once per build
  bool edgesDone_ = false;
  std::size_t nextTile_ = 0;  // the next tile to place, row by row
  bool done_ = false;
};
