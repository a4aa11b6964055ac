#pragma once

#include <memory>

#include "game/actors/IHazard.h"
#include "game/actors/Shooter.h"
#include "game/data/ObstacleData.h"

namespace engine {
class Collider;
}

// Base of the placed hazards. Its pool gives it its kind's data when it creates it; the stage
// activates it while it is the one being played.
class DynamicObstacle : public Shooter, public IHazard {
 public:
  std::shared_ptr<ObstacleData> obstacleData;

  virtual void Activate() {}
  virtual void Deactivate() {}
  // Whether this kind can work with the data; a refusal is logged and the kind is not loaded.
  virtual bool AcceptsData(const ObstacleData& /*data*/) const { return true; }

  const ObstacleData* hazardData() const override { return obstacleData.get(); }

 protected:
  int Damage() const { return obstacleData ? obstacleData->damage : 0; }
  // Hurts the mech with the kind's damage (melee).
  void HurtPlayer() const;
  static bool OnPlayerLayer(const engine::Collider& other);
  static bool IsPlayer(const engine::Collider& other);
};
