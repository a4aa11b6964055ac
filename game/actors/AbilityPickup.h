#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Color32.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/AbilityData.h"
#include "game/foundation/PoolItem.h"

// A heal room's ability on the floor: the mech takes it by walking into its trigger, and the
// room's other pickups vanish with it.
class AbilityPickup : public PoolItem {
 public:
  engine::Ref<engine::SpriteRenderer> icon;
  std::shared_ptr<AbilityData> ability;
  engine::Ref<engine::Collider> _collider;

  // The ability of a pickup pixel's colour (a random heal-room one when no ability has it).
  void SetupAbility(engine::Color32 col);

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
