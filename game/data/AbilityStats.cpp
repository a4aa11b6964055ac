/*
 * Reads, writes and sums the numbers and flags of ability effects. One visitor pairs each field
 * with its key, and both JSON directions run through it, so they can't drift apart. Summing goes
 * in stages: a repeated flag stops it, three of the flags end it early, and only then are the
 * numbers added.
 */
#include "game/data/AbilityStats.h"

#include <algorithm>

#include "game/data/DataJson.h"

namespace {

// Every field with its JSON key, in declaration order.
template <class Stats, class Visit>
void ForEachField(Stats& stats, Visit&& visit) {
  visit("hpMax", stats.hpMax);
  visit("hpRestoreHeal", stats.hpRestoreHeal);
  visit("hpRestoreHealExtra", stats.hpRestoreHealExtra);
  visit("hpRestoreKill", stats.hpRestoreKill);
  visit("critChance", stats.critChance);
  visit("invincibleTime", stats.invincibleTime);
  visit("freezeTime", stats.freezeTime);
  visit("attackDamage", stats.attackDamage);
  visit("attackDamageLowHP", stats.attackDamageLowHP);
  visit("attackSpeed", stats.attackSpeed);
  visit("criticalChance", stats.criticalChance);
  visit("criticalDamage", stats.criticalDamage);
  visit("xp", stats.xp);
  visit("speed", stats.speed);
  visit("piercing", stats.piercing);
  visit("ricochet", stats.ricochet);
  visit("bouncyWall", stats.bouncyWall);
  visit("multiShot", stats.multiShot);
  visit("diagonalShot", stats.diagonalShot);
  visit("frontShot", stats.frontShot);
}

}  // namespace

void AbilityStats::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw DataJsonError(std::string("must be an object, not ") + json.type_name());
  // Fields are read into a copy that is assigned back at the end, so a throw at a later field
  // leaves this record untouched.
  AbilityStats read = *this;
  ForEachField(read, [&json](const char* key, auto& field) { DataJson::Read(json, key, field); });
  *this = read;
}

nlohmann::json AbilityStats::ToJson() const {
  nlohmann::json json = nlohmann::json::object();
  ForEachField(*this, [&json](const char* key, const auto& field) { json[key] = field; });
  return json;
}

void AbilityStats::Add(const AbilityStats& other, float playerSpeed) {
  // One repeated flag is enough to drop the whole ability, its numbers and its other flags
  // included.
  const bool repeatsFlag = (other.piercing && piercing) || (other.ricochet && ricochet) ||
                           (other.bouncyWall && bouncyWall) || (other.multiShot && multiShot) ||
                           (other.diagonalShot && diagonalShot) || (other.frontShot && frontShot);
  if (repeatsFlag) return;
  if (other.piercing) {
    piercing = true;
    return;
  }
  if (other.ricochet) {
    ricochet = true;
    return;
  }
  if (other.bouncyWall) {
    bouncyWall = true;
    return;
  }
  multiShot = multiShot || other.multiShot;
  diagonalShot = diagonalShot || other.diagonalShot;
  frontShot = frontShot || other.frontShot;
  hpMax += other.hpMax;
  hpRestoreHealExtra += other.hpRestoreHealExtra;
  hpRestoreKill += other.hpRestoreKill;
  critChance += other.critChance;
  attackDamage += other.attackDamage;
  attackSpeed += other.attackSpeed;
  criticalChance += other.criticalChance;
  criticalDamage += other.criticalDamage;
  // Replaced, not summed: it holds the one-time heal of the latest ability to get this far, and
  // goes back to 0 when that one heals nothing.
  hpRestoreHeal = other.hpRestoreHeal;
  // The total is clamped after each addition, so the excess is lost: 1.5 + 1 seconds gives 2, and
  // a later -0.5 gives 1.5.
  invincibleTime = std::clamp(invincibleTime + other.invincibleTime, 0.f, 2.f);
  freezeTime = std::clamp(freezeTime + other.freezeTime, 0.f, 0.25f);
  attackDamageLowHP = std::clamp(attackDamageLowHP + other.attackDamageLowHP, 0.f, 0.5f);
  xp = std::clamp(xp + other.xp, 0.f, 1.f);
  // At the default playerSpeed of 4.1 the cap is 1.025. The inner max keeps the upper bound from
  // falling below 0, where std::clamp would be undefined.
  speed = std::clamp(speed + other.speed, 0.f, std::max(0.f, 0.25f * playerSpeed));
}
