/*
 * Turns one enemy kind's data into JSON and back, and scales its hit points by level. One template
 * lists the plain fields with their keys; FromJson visits it with a lambda that reads into each
 * field, ToJson with one that writes each out, so the two directions share the same names. The two
 * reference fields stand outside that list, which is why they are loaded but not exported.
 */
#include "game/data/EnemyData.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "game/data/DataJson.h"

namespace {

// Every plain field with its JSON key, in declaration order (prefab and avatar are references).
template <class Data, class Visit>
void ForEachValue(Data& data, Visit&& visit) {
  // The order of this list does not show in ToJson's text, because nlohmann::json keeps object
  // keys sorted.
  visit("type", data.type);
  visit("movementType", data.movementType);
  visit("attackType", data.attackType);
  visit("difficulty", data.difficulty);
  visit("spawnColor", data.spawnColor);
  visit("maxCount", data.maxCount);
  visit("bossName", data.bossName);
  visit("idleDurationTime", data.idleDurationTime);
  visit("attackDurationRange", data.attackDurationRange);
  visit("runDurationTime", data.runDurationTime);
  visit("randomMoveChance", data.randomMoveChance);
  visit("randomMoveDistance", data.randomMoveDistance);
  visit("pushBackForce", data.pushBackForce);
  visit("attackTellTime", data.attackTellTime);
  visit("attackDistance", data.attackDistance);
  visit("speed", data.speed);
  visit("HP", data.HP);
  visit("hpPerLevel", data.hpPerLevel);
  visit("bulletType", data.bulletType);
  visit("bulletCount", data.bulletCount);
  visit("bulletSpread", data.bulletSpread);
  visit("damage", data.damage);
  visit("attackRadius", data.attackRadius);
  visit("randomSpread", data.randomSpread);
  visit("firerate", data.firerate);
  visit("sndBulletType", data.sndBulletType);
  visit("sndBulletCount", data.sndBulletCount);
  visit("sndBulletSpread", data.sndBulletSpread);
  visit("sndDamage", data.sndDamage);
  visit("sndAttackRadius", data.sndAttackRadius);
  visit("sndRandomSpread", data.sndRandomSpread);
  visit("sndFirerate", data.sndFirerate);
  visit("meleeDamage", data.meleeDamage);
}

}  // namespace

int EnemyData::GetHp(int level) const {
  // Without this exit the upper bound below would be -1, under the lower bound, which std::clamp
  // does not allow.
  if (hpPerLevel.empty()) return HP;
  const int index = std::clamp(level, 0, static_cast<int>(hpPerLevel.size()) - 1);
  // For example, HP 50 with factors {1, 1.5} at level 3 uses index 1 and gives 75.
  return engine::Mathf::RoundToInt(static_cast<float>(HP) * hpPerLevel[static_cast<std::size_t>(index)]);
}

void EnemyData::FromJson(const nlohmann::json& json) {
  ForEachValue(*this, [&json](const char* key, auto& field) { DataJson::Read(json, key, field); });
  DataJson::Read(json, "prefab", prefab);
  DataJson::Read(json, "avatar", avatar);
}

std::string EnemyData::ToJson() const {
  nlohmann::json json = nlohmann::json::object();
  ForEachValue(*this, [&json](const char* key, const auto& field) { json[key] = DataJson::Write(field); });
  return json.dump();
}
