/*
 * Works out energy from a stored amount and a timestamp, with no timer running. Recharged brings a
 * record forward to a given time, Spent builds on that, and Reply only formats the record as it
 * stands. Each returns new JSON and leaves the stored record alone, so saving the result is up to
 * the caller.
 */
#include "backend/server/EnergyRules.h"

#include <algorithm>

namespace backend::server {

namespace {

// A field that is missing or not an integer reads as 0; so does 5.0, which is a floating-point
// value.
std::int64_t IntField(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

}  // namespace

std::optional<EnergyRules> EnergyRules::FromTitleData(const TitleDataStore& titleData, std::string_view versionSuffix,
                                                      std::string& error) {
  const std::string key = "energyData" + std::string(versionSuffix);
  const std::string* text = titleData.Find(key);
  if (!text) {
    error = "the title data has no " + key;
    return std::nullopt;
  }
  // Malformed text does not throw here: it parses to a value that is no object, so both numbers
  // become 0 and the check below rejects them.
  const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
  const std::int64_t maxEnergy = table.is_object() ? IntField(table, "maxEnergy") : 0;
  const std::int64_t recharge = table.is_object() ? IntField(table, "rechageDuration") : 0;
  // The upper bound also lets maxEnergy fit an int, and a positive recharge time keeps Recharged
  // from dividing by zero.
  if (maxEnergy <= 0 || maxEnergy > 1000000 || recharge <= 0) {
    error = "the title data's " + key + " needs a positive maxEnergy and rechageDuration";
    return std::nullopt;
  }
  return EnergyRules(static_cast<int>(maxEnergy), recharge);
}

nlohmann::json EnergyRules::Recharged(const nlohmann::json& stored, std::int64_t nowMs) const {
  std::int64_t energy = IntField(stored, "energy");
  std::int64_t since = IntField(stored, "energyTime");
  if (energy < maxEnergy_ && since <= nowMs) {  // a clock that went back recharges nothing
    const std::int64_t periods = (nowMs - since) / rechargeMs_;
    energy = std::min<std::int64_t>(maxEnergy_, energy + periods);
    // The unfinished period is carried over. With a maximum of 10 and 1000 ms a point, 7 energy
    // from time 0 read at 2500 becomes 9 from time 2000.
    since = energy >= maxEnergy_ ? nowMs : since + periods * rechargeMs_;
  }
  return {{"energy", energy}, {"energyTime", since}};
}

nlohmann::json EnergyRules::Spent(const nlohmann::json& stored, int amount, std::int64_t nowMs) const {
  nlohmann::json energy = Recharged(stored, nowMs);
  const std::int64_t before = energy["energy"].get<std::int64_t>();
  // A full store may still carry an old energyTime; counting from it would give the spent points
  // straight back.
  if (before >= maxEnergy_) energy["energyTime"] = nowMs;  // recharging starts with this spend
  energy["energy"] = before - amount;
  return energy;
}

nlohmann::json EnergyRules::Reply(const nlohmann::json& stored) const {
  return {{"energyTime", IntField(stored, "energyTime")},
          {"energy", IntField(stored, "energy")},
          {"maxEnergy", maxEnergy_},
          {"rechargeDuration", rechargeMs_}};
}

}  // namespace backend::server
