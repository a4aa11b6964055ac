#pragma once

#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "game/data/DataAsset.h"
#include "game/data/Enums.h"

// The data of one enemy kind (resources folder "Enemies", overridable from the title data's
// "enemies" table). Ranges are (min, max) in seconds or units.
class EnemyData : public DataAsset {
 public:
  enum class MovementType { Ground = 0, Air = 1 };
  enum class AttackType { Melee = 0, Range = 1 };

  EnemyType type = EnemyType::Unknown;
  MovementType movementType = MovementType::Ground;
  AttackType attackType = AttackType::Range;
  EnemyDifficulty difficulty = static_cast<EnemyDifficulty>(0);  // random-draw flags
  std::string prefab;  // path of the enemy template the pool instantiates
  std::string avatar;  // name of the kind's picture (boss intro)
  engine::Color32 spawnColor{0, 0, 0, 0};  // stage-map colour of the kind, key of its pool
  int maxCount = 1;  // expected number at once
  std::string bossName;
  engine::Vector2 idleDurationTime{0.f, 0.f};
  engine::Vector2 attackDurationRange{0.f, 0.f};
  engine::Vector2 runDurationTime{0.f, 0.f};
  float randomMoveChance = 0.f;
  engine::Vector2 randomMoveDistance{0.f, 0.f};
  float pushBackForce = 8.f;
  float attackTellTime = 0.f;
  float attackDistance = 0.f;
  float speed = 2.f;  // units per second
  int HP = 0;  // base hit points
  std::vector<float> hpPerLevel = std::vector<float>(8, 1.f);  // hit-point factor per difficulty level
  BulletType bulletType = BulletType::None;
  int bulletCount = 1;
  float bulletSpread = 0.f;
  int damage = 0;
  float attackRadius = 0.f;  // 0: the run's default radius
  float randomSpread = 0.f;
  float firerate = 5.f;  // shots per second
  BulletType sndBulletType = BulletType::None;
  int sndBulletCount = 1;
  float sndBulletSpread = 0.f;
  int sndDamage = 0;
  float sndAttackRadius = 0.f;
  float sndRandomSpread = 0.f;
  float sndFirerate = 5.f;
  int meleeDamage = 0;  // a melee hit or a body contact

  // Hit points at a difficulty level: HP × hpPerLevel[level] rounded to the nearest integer
  // (halves to even). Levels past the table use its last entry, negative ones its first; an
  // empty table counts as factor 1.
  int GetHp(int level) const;

  // Overwrites the fields that the JSON object names (keys are the field names). A bad value
  // throws DataJsonError, and the asset may be half overwritten: callers overwrite a copy and
  // drop it on failure.
  void FromJson(const nlohmann::json& json) override;
  // The asset's plain values as JSON: everything but the template and the picture.
  std::string ToJson() const;
};

constexpr std::array<std::pair<EnemyData::MovementType, std::string_view>, 2> EnumNames(EnemyData::MovementType) {
  return {{{EnemyData::MovementType::Ground, "Ground"}, {EnemyData::MovementType::Air, "Air"}}};
}
constexpr std::array<std::pair<EnemyData::AttackType, std::string_view>, 2> EnumNames(EnemyData::AttackType) {
  return {{{EnemyData::AttackType::Melee, "Melee"}, {EnemyData::AttackType::Range, "Range"}}};
}
