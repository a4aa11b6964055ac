#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/actors/TurretAnim.h"
#include "game/stage/DynamicObstacle.h"

// Fires a cannon ball along its muzzle every attackFrecuency seconds while its stage is played.
class Cannon : public DynamicObstacle {
 public:
  engine::Ref<engine::Transform> muzzle;
  engine::Ref<TurretAnim> anim;

  void Activate() override;
  void Deactivate() override;
  // A period of 0 or less would never fire: such data is refused.
  bool AcceptsData(const ObstacleData& data) const override;
  void Shoot();

  void Awake() override;
  void OnDisable() override;
};
