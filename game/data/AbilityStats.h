#pragma once

#include <nlohmann/json.hpp>

// The effect of an ability, and the run's summed effect of every ability taken. Plain values.
struct AbilityStats {
  float hpMax = 0.f;               // max hit points are (1 + hpMax) × the base
  float hpRestoreHeal = 0.f;       // fraction of max hit points healed once when taken
  float hpRestoreHealExtra = 0.f;  // fraction added to every heart's heal
  float hpRestoreKill = 0.f;       // fraction of a killed enemy's max hit points healed
  float critChance = 0.f;          // added to the base critical chance
  float invincibleTime = 0.f;      // seconds of each periodic shield; 0: none
  float freezeTime = 0.f;          // seconds an enemy is frozen by a hit
  float attackDamage = 0.f;        // damage multiplier bonus
  float attackDamageLowHP = 0.f;   // damage bonus reached at zero health
  float attackSpeed = 0.f;         // fire-rate multiplier bonus
  float criticalChance = 0.f;      // summed, read by nothing
  float criticalDamage = 0.f;      // added to the critical damage multiplier
  float xp = 0.f;                  // extra experience per kill and per crate
  float speed = 0.f;               // added to the walking speed
  bool piercing = false;
  bool ricochet = false;
  bool bouncyWall = false;
  bool multiShot = false;
  bool diagonalShot = false;
  bool frontShot = false;

  // Every float 0, every flag false.
  void Reset() { *this = AbilityStats{}; }
  // Adds a taken ability's effect to this summed record. An ability that sets a flag already held
  // adds nothing; piercing, ricochet and bouncy walls add only their flag; the rest set their
  // shot flags and add their numbers, some of them capped (speed at a quarter of playerSpeed).
  void Add(const AbilityStats& other, float playerSpeed = 4.1f);

  // Overwrites the fields that the JSON object names; throws DataJsonError on a bad value
  // (then nothing has changed).
  void FromJson(const nlohmann::json& json);
  nlohmann::json ToJson() const;

  bool operator==(const AbilityStats&) const = default;
};
