#pragma once

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/actors/BallisticPool.h"
#include "game/data/Enums.h"

class Bullet;
class Shooter;

// Hands every shot of the run to the bullet pool of its kind.
class BallisticManager : public engine::Behaviour {
 public:
  static BallisticManager* Instance() { return instance_.get(); }

  std::map<BulletType, engine::Ref<BallisticPool>> pools;

  // The launched bullet; null (and an error) when the scene has no pool of that kind.
  Bullet* OnShoot(BulletType bulletType, Shooter* shooter, engine::Vector3 pos, engine::Quaternion rot);
  Bullet* OnShoot(BulletType bulletType, Shooter* shooter, engine::Vector3 pos, engine::Quaternion rot,
                  engine::Vector3 targetPos);
  void HideAll();

  // Enters every pool below it, active or not; a later pool of a kind replaces an earlier one.
  void Awake() override;
  void OnDestroy() override;

 private:
  BallisticPool* PoolOf(BulletType bulletType) const;

  static inline engine::Ref<BallisticManager> instance_;
};
