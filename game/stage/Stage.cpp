/*
 * Takes a stage through its life in the run. EnableFirstColliderLayer may place the first row's
 * blocks early, Activate places the rest and wakes enemies and hazards, ClearEnemies ends the
 * fight, and Deactivate hides what is left. These steps share pooledItems, the record of what the
 * stage shows, and the two indexes that tell how many blocks are already placed.
 */
#include "game/stage/Stage.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "game/actors/AbilityPickup.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/CameraManager.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/Enemy.h"
#include "game/foundation/MusicManager.h"
#include "game/stage/DynamicObstacle.h"
#include "game/stage/ObstacleManager.h"

namespace {

// Shows a collider block of `type` at each position from `index` on, while `take` accepts it;
// returns the new index.
template <class Take>
int PlaceBlocks(Stage& stage, ObstacleType type, const std::vector<engine::Vector3>& positions, int index, Take take) {
  ObstacleManager* obstacles = ObstacleManager::Instance();
  // Without a manager the loop does not run and the index comes back unchanged, so no block is
  // counted as placed.
  for (; obstacles && index < static_cast<int>(positions.size()); ++index) {
    const engine::Vector3 at = positions[static_cast<std::size_t>(index)];
    // Stops at the first refused position and does not search further, so the wanted positions
    // must lead the list.
    if (!take(at)) break;
    if (PoolItem* block = obstacles->OnShowPoolItem(type, at, engine::Quaternion::identity()))
      stage.pooledItems.emplace_back(block);
  }
  return index;
}

}  // namespace

Stage::Stage() {
  pooledItems.reserve(512);
  enemyList.reserve(20);
  obstaclePos.reserve(100);
  waterPos.reserve(100);
}

IStageExit* Stage::Exit() const { return dynamic_cast<IStageExit*>(exit.get()); }

bool Stage::Holds(const PoolItem* item) const {
  return item && std::any_of(pooledItems.begin(), pooledItems.end(), [item](const auto& r) { return r.get() == item; });
}

void Stage::Activate() {
  navMesh.Add();
  for (const auto& enemy : enemyList)
    if (enemy) enemy->Activate();
  auto all = [](engine::Vector3) { return true; };
  // Starts after the blocks that EnableFirstColliderLayer counted: with obstacleIndex at 11, the
  // twelfth position is the first one placed.
  PlaceBlocks(*this, ObstacleType::Obstacle, obstaclePos, obstacleIndex, all);
  PlaceBlocks(*this, ObstacleType::Obstacle_water, waterPos, waterIndex, all);
  ActivateHazards();
  isActive = true;
  if (isBoss)
    if (MusicManager* music = MusicManager::Instance()) music->Play(TrackType::Boss);
}

void Stage::EnableFirstColliderLayer() {
  // The tolerance absorbs float error: for a start at z 30, a tile at 30.005 belongs to the row
  // and one at 31 ends it.
  auto firstRow = [this](engine::Vector3 at) { return std::fabs(at.z - startPosition.z) <= 0.01f; };
  obstacleIndex = PlaceBlocks(*this, ObstacleType::Obstacle, obstaclePos, obstacleIndex, firstRow);
  waterIndex = PlaceBlocks(*this, ObstacleType::Obstacle_water, waterPos, waterIndex, firstRow);
}

void Stage::Deactivate(const std::vector<Stage*>& others) {
  for (const auto& item : pooledItems) {
    PoolItem* shown = item.get();
    if (!shown) continue;
    // An item that another stage also lists stays visible, as hiding it would take it from that
    // stage. The list must not contain this stage itself, or nothing would be hidden.
    const bool kept = std::any_of(others.begin(), others.end(), [shown](const Stage* s) { return s && s->Holds(shown); });
    if (!kept) shown->set_active(false);
  }
  pooledItems.clear();
  enemyList.clear();
  navMesh.Remove();
}

void Stage::ClearEnemies() {
  // Runs before enemyList is cleared, because the test reads that list. Once dropped from
  // pooledItems, the enemies are no longer hidden by a later Deactivate.
  std::erase_if(pooledItems, [this](const engine::Ref<PoolItem>& item) {
    return std::any_of(enemyList.begin(), enemyList.end(),
                       [&item](const engine::Ref<Enemy>& e) { return e && static_cast<PoolItem*>(e.get()) == item.get(); });
  });
  enemyList.clear();
  DeactivateHazards();
  isActive = false;
}

void Stage::HideAllPickups() {
  // Hiding happens inside the test, so each pickup is switched off just before its entry goes.
  std::erase_if(pooledItems, [](const engine::Ref<PoolItem>& item) {
    auto* pickup = dynamic_cast<AbilityPickup*>(item.get());
    if (pickup) pickup->set_active(false);
    return pickup != nullptr;
  });
  // Cleared before the refresh, so code that reads the flag during the refresh sees a stage
  // without pickups.
  hasPickups = false;
  RunHooks::StageExitRefresh();
  CameraManager* cameras = CameraManager::Instance();
  engine::Camera* start = cameras ? cameras->cameras[0].get() : nullptr;
  if (CameraFollow* follow = start ? start->GetComponent<CameraFollow>() : nullptr) follow->OnHealCameraExit();
}

void Stage::ActivateHazards() {
  // The cast gives null for empty references and for items that are no hazards, so both are
  // skipped.
  for (const auto& item : pooledItems)
    if (auto* hazard = dynamic_cast<DynamicObstacle*>(item.get())) hazard->Activate();
}

void Stage::DeactivateHazards() {
  for (const auto& item : pooledItems)
    if (auto* hazard = dynamic_cast<DynamicObstacle*>(item.get())) hazard->Deactivate();
}
