#pragma once

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SuperCharacterController.h"
#include "engine/physics/SuperStateMachine.h"
#include "engine/render/Animator.h"
#include "game/actors/IPlayer.h"
#include "game/actors/Shooter.h"
#include "game/actors/Weapon.h"
#include "game/data/Catalog.h"

// The player's battle mech: walks where the joystick points through the controller kit, locks a
// target and lets its weapon fire once it has stood still a moment, punches destructible
// obstacles in front of it, takes every hit through DoDamage, computes its bullets' damage, and
// dies and revives. Calls into absent screens go through RunHooks. Main thread only.
class Player : public engine::SuperStateMachine<Shooter>, public IPlayer {
 public:
  enum class PlayerStates { Idle = 0, Walk = 1 };
  using AttackTypeBonus = Catalog::TechData::AttackTypeBonus;

  static constexpr float kPunchCooldown = 0.25f;
  static constexpr float kDeathPopupDelay = 1.f;
  static constexpr float kReviveShieldTime = 5.f;
  static constexpr float kBodyHeight = 1.2f;
  static constexpr float kLowHealthRatio = 0.7f;
  static constexpr const char* kPunchState = "Punch";
  static constexpr float kDefaultPunchLength = 0.6f;

  engine::Ref<Weapon> weapon;
  engine::Ref<engine::GameObject> playerBase;
  engine::Ref<engine::GameObject> playerPointer;
  engine::Template* vfxHealthPrefab = nullptr;
  int damage = 10;
  engine::Ref<engine::Animator> animator;
  engine::RaycastHit hit;
  bool shieldEnabled = false;
  engine::Ref<engine::GameObject> shieldGO;
  engine::Ref<engine::GameObject> vfxHealthGO;
  float notMovingTime = 0.f;
  engine::Ref<engine::Transform> nearestShootableEnemy;
  engine::Ref<engine::Transform> nearestEnemy;
  engine::Vector3 origPos;
  engine::Ref<engine::SphereCollider> meleeCollider;
  engine::Ref<engine::Transform> AnimatedMesh;
  engine::Ref<engine::SuperCharacterController> controller;
  engine::Vector3 moveDirection;
  engine::Vector3 lookDirection;
  float bufDuration = 0.f;
  float punchTimeout = 0.f;
  float invincibleWaitTime = 10.f;
  Catalog::ArmorData equippedArmor;
  std::map<AttackTypeBonus, int> techDamageBonus;
  int meleeDamageResistance = 0;
  bool playingArcade = false;

  Player();

  // IPlayer
  bool isDead() const override { return isDead_; }
  void DoDamage(int damage, DamageType damageType) override;
  int GetDamage(bool& critical, const EnemyData& enemyData) override;
  engine::Transform* cachedTarget() const override { return cachedTarget_.get(); }
  engine::Vector3 modelRight() const override;
  // Never above maxHp, also after the maximum fell.
  int hp() const override;
  void set_hp(int value) override;
  void ShowHealthVfx() override;

  // The profile's maximum widened by the hit-point ability, truncated; the base before it.
  int maxHp() const override;
  int baseMaxHp() const override { return _maxHp; }
  void set_maxHp(int value) { _maxHp = value; }
  bool punching() const { return _punching; }
  void set_punching(bool value);

  void Revive(bool useOrigPos);
  void EquipShield(float shieldTime);
  void DisableShield();
  void Death();
  // The run is switched off or starts again: the death popups still due are dropped.
  void CancelPendingCalls();

  // Animation events of the punch clip.
  void OnStartMelee();
  void OnEndMelee();

  bool AcquiringGround() const;
  bool MaintainingGround() const;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void EarlyGlobalSuperUpdate() override;
  void LateGlobalSuperUpdate() override;

 private:
  void LoadProfileStats();
  void Idle_EnterState();
  void Idle_SuperUpdate();
  void Walk_SuperUpdate();
  float Interval() const;
  void UpdatePlayerTargeting();
  void ProbeDestructible();
  void UpdateInvincibility();
  bool TargetHolds() const;
  void SetFiring(bool firing);
  void BlinkShield();
  void ResetShieldColor();
  void ShieldColor(engine::Color color);
  void ShowRevivePopup();
  void ShowReachedStagePopup();
  void HitByBullet(engine::Collider& other);
  engine::Routine MeleeAttack();
  float PunchClipLength() const;

  int _hp = 0;
  int _maxHp = 0;
  engine::Ref<engine::Transform> cachedTarget_;
  bool isDead_ = false;
  bool _punching = false;
  float punchEndsAt_ = 0.f;
};
