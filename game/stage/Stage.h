#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "game/actors/enemies/StageNavMesh.h"
#include "game/foundation/PoolItem.h"
#include "game/stage/IStageExit.h"

class Enemy;

// One generated stage of the run's window. The stage builder (StageTextures::GenerateFromImage)
// fills it; the run flow owns it while it is in the window.
class Stage {
 public:
  Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Every pooled object the stage shows: enemies, hazards (saw rails too), the gate, pickups and,
  // once placed, its collider blocks.
  std::vector<engine::Ref<PoolItem>> pooledItems;
  std::vector<engine::Ref<Enemy>> enemyList;
  // Wall and water tile positions in pixel order; their collider blocks are placed later.
  std::vector<engine::Vector3> obstaclePos;
  std::vector<engine::Vector3> waterPos;
  // The exit gate (an item of the Obstacle_exit pool implementing IStageExit).
  engine::Ref<PoolItem> exit;
  engine::Vector3 endPosition;    // one tile beyond the exit; the next stage starts here
  engine::Vector3 startPosition;  // where the bottom row lies
  bool isActive = false;          // the stage being played
  bool isHorizontal = false;      // the image is wider than 11 tiles
  float width = 0.f;              // image width × 0.5
  int stageNumber = 1;
  std::string name;               // the stage image's name
  engine::Vector2Int xLimits;     // smallest left edge and largest right edge over all rows
  // How many water and wall collider blocks are already placed.
  int waterIndex = 0;
  int obstacleIndex = 0;
  bool hasPickups = false;  // an ability pickup is still placed
  bool isBoss = false;      // a boss stage (from the texture choice)
  bool hasCrate = false;    // a crate is still unbroken
  // The floor's navigation mesh, baked on a worker while the stage is built. Activate adds it;
  // Deactivate (and the stage's end) removes it.
  StageNavMesh navMesh;

  // The exit gate as the builder sees it, or null.
  IStageExit* Exit() const;
  bool Holds(const PoolItem* item) const;

  // The stage becomes the one being played: its navigation mesh is added, its enemies activated,
  // the collider blocks not yet placed are shown, its hazards activated; a boss stage plays the
  // boss music.
  void Activate();
  // Hides every pooled item that none of `others` also lists (all of them without others),
  // forgets the items and enemies and removes the navigation mesh.
  void Deactivate(const std::vector<Stage*>& others = {});
  // Forgets the enemies (without hiding them), deactivates the hazards; no longer active.
  void ClearEnemies();
  // Shows the collider blocks of the first row ahead of time, so the next stage blocks the way
  // before it becomes active (Activate does not place them again).
  void EnableFirstColliderLayer();
  // Activates, or deactivates, every hazard among the pooled items.
  void ActivateHazards();
  void DeactivateHazards();
  // Hides and forgets the stage's ability pickups, refreshes the exits and ends the heal-room view.
  void HideAllPickups();
};
