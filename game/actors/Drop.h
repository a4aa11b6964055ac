#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/actors/DropType.h"
#include "game/data/Enums.h"
#include "game/foundation/PoolItem.h"

// One piece of loot: it pops up, falls to the floor, waits there while enemies of the stage live,
// then flies to the mech and is collected when its trigger touches the mech.
class Drop : public PoolItem {
 public:
  DropType dropType = DropType::None;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::TrailRenderer> trail;
  float onFloorTimer = 0.f;
  DropState state = DropState::None;
  engine::Vector3 velocity;
  std::string itemId;
  BlueprintType blueprintType = BlueprintType::weapon;
  float startTime = 0.f;
  float journeyLength = 0.f;

  // The item's first icon when itemId is set (a stand-in, logged, when it has none), else the
  // blueprint icon of blueprintType.
  void UpdateIcon();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  void Fall(float dt);
  void Attract();
  void Collect();
  void ShowTrail(bool shown);
};
