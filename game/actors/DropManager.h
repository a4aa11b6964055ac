#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/actors/DropType.h"
#include "game/actors/DropsPool.h"

class Drop;

// Spawns the loot of kills and crates in bursts from its four pools, and keeps the drops that are
// out: the stage's exit waits for them.
class DropManager : public engine::Behaviour {
 public:
  static DropManager* Instance() { return instance_.get(); }

  engine::Ref<DropsPool> poolXP;
  engine::Ref<DropsPool> poolBlueprints;
  engine::Ref<DropsPool> poolItems;
  engine::Ref<DropsPool> poolHearts;
  float sideForce = 1.f;
  float upForce = 5.f;
  float dropXPValue = 10.f;
  float attractionSpeed = 10.f;
  float attractionWaitTime = 0.5f;
  float floorY = -0.5f;
  float gravity = -9.8f;
  float animSpeed = 2.f;
  float dropInterval = 0.05f;
  // Drops spawned and not yet collected or cleared.
  std::vector<engine::Ref<Drop>> alive;
  // Drops out, or still to come from a burst under way: the stage's exit waits for both.
  bool HasDropsOut() const { return !alive.empty() || *pendingBursts_ > 0; }

  // A burst of `count` drops after `delay` seconds, `dropInterval` apart.
  engine::Routine SpawnDrop(DropType dropType, int count, engine::Vector3 position, float delay);
  void StartBurst(DropType dropType, int count, engine::Vector3 position, float delay);
  void OnStartSpawnXP(float xp, engine::Vector3 position, float delay);
  void OnSpawnHeart(engine::Vector3 position, float delay, bool isBoss);
  // Only for a player who owns an item (or plays without a profile).
  void OnSpawnBlueprint(engine::Vector3 position, float delay);
  void OnSpawnWeapon(engine::Vector3 position, float delay);
  int GetHeartHealAmount() const;
  void MarkPicked(Drop* drop);
  // Stops the pending bursts, forgets the drops that are out and hides every pool.
  void DisableAllDrops();

  void Awake() override;
  void OnDestroy() override;

 private:
  DropsPool* PoolOf(DropType dropType) const;
  void Launch(Drop& drop, DropType dropType);

  static inline engine::Ref<DropManager> instance_;
  // Bursts started and not yet done or stopped; shared with them, which may end after the manager.
  std::shared_ptr<int> pendingBursts_ = std::make_shared<int>(0);
};
