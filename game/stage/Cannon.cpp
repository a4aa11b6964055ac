/*
 * Runs a repeating timer between Activate and Deactivate or disabling, and sends each shot to the
 * BallisticManager with the muzzle's position and direction.
 */
#include "game/stage/Cannon.h"

#include "engine/core/Debug.h"
#include "game/actors/BallisticManager.h"

namespace {
constexpr const char* kShoot = "Shoot";
}

void Cannon::Awake() { RegisterMethod(kShoot, [this] { Shoot(); }); }

void Cannon::Activate() {
  // Clears the old timer first, so activating twice does not double the rate of fire.
  CancelInvoke();
  if (!obstacleData) return;
  // The first shot also waits one full period.
  InvokeRepeating(kShoot, obstacleData->attackFrecuency, obstacleData->attackFrecuency);
}

void Cannon::Deactivate() { CancelInvoke(kShoot); }

void Cannon::OnDisable() { CancelInvoke(kShoot); }

bool Cannon::AcceptsData(const ObstacleData& data) const {
  if (data.attackFrecuency > 0.f) return true;
  engine::Debug::LogError("Cannon: \"" + data.name() + "\" has a period of " + std::to_string(data.attackFrecuency) +
                          " s between shots; it must be above 0");
  return false;
}

void Cannon::Shoot() {
  BallisticManager* bullets = BallisticManager::Instance();
  // Without a muzzle, the cannon's own transform gives position and direction.
  engine::Transform& from = muzzle ? *muzzle : transform();
  if (bullets) bullets->OnShoot(BulletType::Cannon, this, from.position(), engine::Quaternion::LookRotation(from.forward()));
  if (anim) anim->Animate();
}
