#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/actors/IBulletWall.h"
#include "game/foundation/PoolItem.h"
#include "game/stage/IStageExit.h"

// The laser gate at the end of a stage. It opens when its stage is the one being played and is
// clear; walking out of its trigger forwards moves the run to the next stage.
class StageExit : public PoolItem, public IStageExit {
 public:
  std::vector<engine::Ref<engine::Renderer>> laserRay;
  std::vector<engine::Ref<engine::Renderer>> laserBase;
  engine::Color openColor = engine::Color::green();
  engine::Color closedColor = engine::Color::red();
  std::vector<engine::Ref<engine::Text>> stageText;
  engine::Ref<engine::GameObject> blockExit;  // stands in the way while the gate is closed
  engine::Ref<engine::Collider> _collider;    // the trigger; taken from the gate's object

  // The labels show the number; tutorial stages (below 0) show none.
  void SetStageNumber(int num) override;
  // Open when `isCurrentExit`, nothing is held back by the stage (`hasPickups`: pickups or a
  // crate), no enemy lives and no drop lies about. Returns whether it is open.
  bool TryToActivate(bool isCurrentExit, bool hasPickups);
  void SetColor(bool isOpen);
  bool isOpen() const { return open_; }

  void Awake() override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool open_ = false;
};

// The gate's blocker: bullets that hit it sound the gate's own impact.
class StageExitBlock : public engine::Behaviour, public IBulletWall {
 public:
  bool isWater() const override { return false; }
  bool isStageExit() const override { return true; }
};
