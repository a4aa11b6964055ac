#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/actors/IEnemy.h"
#include "game/actors/Shooter.h"
#include "game/actors/Weapon.h"
#include "game/data/EnemyData.h"
#include "game/foundation/Sfx.h"

class PathFinder;

// The base of every enemy kind: set-up from the kind's data, activation when the mech enters the
// stage, the per-frame driver (push-back, path following, then the kind's own UpdateEnemy), hits
// with their flash, text and freeze, melee and grenade animation events, the nuke strike, and
// death with its loot decision. Pooled by EnemiesManager; hiding returns it to its pool. Main
// thread only; calls into absent screens and the drop manager go through RunHooks.
class Enemy : public Shooter, public IEnemy {
 public:
  static constexpr float kDyingTime = 1.5f;
  static constexpr float kFlashTime = 0.033f;
  static constexpr float kPushbackPerForce = 0.023f;
  static constexpr float kDropHeight = 1.2f;
  static constexpr float kIndicatorLength = 30.f;
  static constexpr float kFallbackRadius = 1.5f;

  engine::Ref<Weapon> weapon;
  engine::Ref<engine::GameObject> aimIndicator;
  bool rotatesWeapon = false;
  bool animLocomotion = false;
  bool isStatic = false;
  bool isFlying = false;
  engine::Ref<engine::SphereCollider> meleeCollider;
  float dropDelay = 0.f;
  Sfx impactSound = Sfx::ImpactCommon;
  EnemyType enemyType = EnemyType::Unknown;
  engine::Ref<PathFinder> pathFinder;
  std::vector<std::shared_ptr<engine::Material>> originalMaterials;
  std::vector<std::shared_ptr<engine::Material>> additiveMaterials;
  engine::Ref<engine::GameObject> freezeVfx;
  float origAnimSpeed = 1.f;
  engine::Vector3 pushBackForce;
  float pushBackTimer = 0.f;
  float maxPushbackTime = 0.5f;
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  engine::Ref<engine::Animator> animator;
  float timer = 0.f;
  bool usePathFinding = false;
  bool showAimIndicator = false;
  bool initialized = false;
  bool isIdle = true;
  bool canMove = true;
  bool freezed = false;
  engine::RaycastHit hit;
  bool isBoss = false;
  bool forceDeath = false;

  // IEnemy
  bool isDead() const override { return isDead_; }
  const EnemyData& enemyData() const override { return data_ ? *data_ : kNoData; }
  void PushBack(engine::Vector3 force) override;
  void DoDamage(int damage, bool critical) override;
  int GetDamage(BulletType bType) const override;
  float GetAttackRadius(BulletType bType) const override;

  bool CanShoot() override { return !freezed && !isDead_ && !isIdle; }
  virtual void Setup(std::shared_ptr<const EnemyData> d);
  virtual void Activate();
  virtual void UpdateEnemy() = 0;
  virtual void OnPlayerDeath() {}
  virtual bool CanSeePlayer();
  virtual void ShowAimIndicator(bool show);
  virtual void OnDeath();
  virtual void MarkDead(bool delayed, bool dropHeart);

  int hp() const { return _hp; }
  void set_hp(int value) { _hp = value < 0 ? 0 : value; }
  int maxHp() const { return _maxHp; }
  void set_maxHp(int value) { _maxHp = value; }
  bool hasLifebar() const { return hasLifebar_; }

  int GetBulletCount(BulletType bType) const;
  float GetDistToPlayer() const;
  void LookAtPlayer();
  bool IsCollidingWithObstacle() const;
  bool CollidingWithLimit(float colldierSize) const;
  bool IsLeavingMap(float colldierSize) const;
  // The sum of the inward normals of the limits that IsLeavingMap counts for a move along `dir`;
  // zero while inside.
  engine::Vector3 InwardAtLimits(float colldierSize, engine::Vector3 dir) const;
  bool MovingRandom() const;
  void TogglePathFinder(bool active);
  void DeployNukeRandomTarget(bool targeted);
  void Unfreeze();
  void ShowDamage();
  void Disable();
  void StopPushback();
  void DetachLifeBar();

  // Animation events.
  void OnSpawnGrenade();
  void OnStartMelee();
  void OnEndMelee();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  Enemy();

 private:
  static inline const EnemyData kNoData{};

  void AttachLifeBar();
  void Freeze(float seconds);
  void StepPushback();
  void RestoreMaterials();
  void SwapMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials);
  void DropLoot(bool dropHeart);
  engine::Vector3 NukeTarget(bool targeted) const;
  engine::Routine WaitForNavMesh();
  engine::Routine FlashRoutine();
  engine::Routine MeleeAttack();

  std::shared_ptr<const EnemyData> data_;
  bool isDead_ = false;
  bool hasLifebar_ = false;
  int _hp = 0;
  int _maxHp = 0;
  engine::Coroutine showDamageRoutine;
};
