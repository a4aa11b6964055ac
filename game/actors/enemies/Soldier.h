#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "game/actors/ParticleCollider.h"
#include "game/actors/enemies/Enemy.h"

// The foot soldier: a rifleman, a flamethrower (with a flame jet), a grenade thrower (no gun, a
// grenade data type) or, with the SoldierMelee type, a brawler whose blows come from its clip.
// It idles, runs after the mech or about at random, warns before a shot with its aim line and
// holds that aim for the last moments of the warning.
class Soldier : public Enemy {
 public:
  enum class SoldierState { None = 0, Idle = 1, Shooting = 2, GrenadeThrow = 3, RunForward = 4, MeleeAttack = 5, Telling = 6 };

  static constexpr float kGrenadeCap = 3.f;
  static constexpr float kAimFreeze = 0.3f;

  engine::Ref<ParticleCollider> flameVfx;
  bool shooting = false;
  bool isFlameActivated = false;
  bool running = false;
  bool canAimWhileShooting = true;
  SoldierState state = SoldierState::None;
  bool grenadeThrower = false;

  void SetState(SoldierState newState, bool forceRandom = false);
  void NextEnemyState();
  void SetFlameActive(bool activate);
  bool CanSeePlayer() override;

  void Awake() override;
  void OnEnable() override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void DoDamage(int damage, bool critical) override { Enemy::DoDamage(damage, critical); }
  void OnDeath() override;

 private:
  bool IsMelee() const { return enemyType == EnemyType::SoldierMelee; }
  bool IsFlamer() const { return static_cast<bool>(flameVfx); }
  void UpdateIdle(float dist);
  void UpdateRun(float dist);
  void UpdateOutputs();
};

constexpr std::array<std::pair<Soldier::SoldierState, std::string_view>, 7> EnumNames(Soldier::SoldierState) {
  using S = Soldier::SoldierState;
  return {{{S::None, "None"},
           {S::Idle, "Idle"},
           {S::Shooting, "Shooting"},
           {S::GrenadeThrow, "GrenadeThrow"},
           {S::RunForward, "RunForward"},
           {S::MeleeAttack, "MeleeAttack"},
           {S::Telling, "Telling"}}};
}
