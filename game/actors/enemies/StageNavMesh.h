#pragma once

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"

struct StageImage;

// The navigation mesh of one stage. The stage builder starts the bake from the stage's floor
// tiles as soon as it knows them (the bake runs on a worker thread), the run adds the mesh before
// the stage becomes active and removes it when the stage leaves the window. Main thread only,
// apart from the bake itself.
class StageNavMesh {
 public:
  // The floor tiles of an image whose tile (0, 0) has its lower corner at `origin`: every tile
  // but walls, water and those `blocked` claims (hazards standing on a wall block).
  static std::vector<engine::Vector2Int> FloorTiles(const StageImage& image,
                                                    const std::function<bool(engine::Color32)>& blocked = {});

  StageNavMesh() = default;
  StageNavMesh(const StageNavMesh&) = delete;
  StageNavMesh& operator=(const StageNavMesh&) = delete;
  // Removes its mesh.
  ~StageNavMesh();

  // Starts baking unit tiles (x, z: tile (x, z) covers [x, x + 1] × [z, z + 1] from `origin`),
  // dropping any earlier mesh of this stage.
  void Bake(std::vector<engine::Vector2Int> tiles, engine::Vector3 origin,
            engine::NavMeshBuildSettings settings = {});
  bool baking() const { return pending_.valid(); }
  // The bake has finished (or none was started).
  bool ready() const;
  // Adds the baked mesh to the live ones, waiting for the bake when it has not finished. False
  // when nothing was baked or the bake failed (logged by the builder).
  bool Add();
  void Remove();
  bool added() const { return instance_.valid(); }
  const engine::NavMeshData* data() const { return data_.get(); }
  // Seconds the last bake took on its worker.
  double workerSeconds() const { return workerSeconds_; }

 private:
  struct Result {
    std::shared_ptr<engine::NavMeshData> data;
    double seconds = 0.0;
  };

  std::future<Result> pending_;
  std::shared_ptr<engine::NavMeshData> data_;
  engine::NavMeshDataInstance instance_;
  double workerSeconds_ = 0.0;
};
