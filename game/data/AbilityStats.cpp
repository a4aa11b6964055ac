#include "game/data/AbilityStats.h"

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
  AbilityStats read = *this;
  ForEachField(read, [&json](const char* key, auto& field) { DataJson::Read(json, key, field); });
  *this = read;
}

nlohmann::json AbilityStats::ToJson() const {
  nlohmann::json json = nlohmann::json::object();
  ForEachField(*this, [&json](const char* key, const auto& field) { json[key] = field; });
  return json;
}
