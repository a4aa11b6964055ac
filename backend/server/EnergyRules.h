#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/server/TitleDataStore.h"

namespace backend::server {

// Energy and its recharge, from the title data's "energyData" table: one point every
// `rechargeMs` up to `maxEnergy`. Energy above the maximum (from rewards) stays until spent.
class EnergyRules {
 public:
  static std::optional<EnergyRules> FromTitleData(const TitleDataStore& titleData, std::string_view versionSuffix,
                                                  std::string& error);
  EnergyRules(int maxEnergy, std::int64_t rechargeMs) : maxEnergy_(maxEnergy), rechargeMs_(rechargeMs) {}

  int maxEnergy() const { return maxEnergy_; }
  std::int64_t rechargeMs() const { return rechargeMs_; }

  // The stored record {"energy", "energyTime"} brought forward to `nowMs`: whole recharge periods
  // elapsed since energyTime add a point each, and energyTime moves to the start of the running
  // period (to now when the maximum is reached). At or above the maximum nothing changes: the
  // time is not read until energy is spent.
  nlohmann::json Recharged(const nlohmann::json& stored, std::int64_t nowMs) const;
  // The record after spending `amount` (the caller checked there is enough): recharged first, and
  // a spend from a full store starts the recharge clock now.
  nlohmann::json Spent(const nlohmann::json& stored, int amount, std::int64_t nowMs) const;
  // The reply form: the stored record plus maxEnergy and rechargeDuration.
  nlohmann::json Reply(const nlohmann::json& stored) const;

 private:
  int maxEnergy_;
  std::int64_t rechargeMs_;
};

}  // namespace backend::server
