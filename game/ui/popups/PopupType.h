/*
 * Numbers the popups and pairs each value with its name, so that code can turn one into the other.
 * The two canvases use separate ranges, which leaves 7 to 99 free between them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// The popups of the two canvases: the run's (0 to 6) and the menu's (100 to 108).
enum class PopupType : std::int32_t {
  // Stands for no popup; it is negative because 0 is already Levelup.
  None = -1,
  Levelup = 0,
  StartAbility = 1,
  Revive = 2,
  ReachedStage = 3,
  Paused = 4,
  BackToMenu = 5,
  BlackMarket = 6,
  BuyEnergy = 100,
  TimeRewards = 101,
  InsufficientHC = 102,
  EquipItemDetails = 103,
  SkillUpgraded = 104,
  InsufficientSC = 105,
  CrateReward = 106,
  FusionReward = 107,
  ResumeProgress = 108,
};

// The size must grow with the enum: None, seven run popups and nine menu popups make 17. A size
// larger than the list would add entries pairing Levelup, the zero value, with an empty name.
constexpr std::array<std::pair<PopupType, std::string_view>, 17> EnumNames(PopupType) {
  return {{{PopupType::None, "None"},
           {PopupType::Levelup, "Levelup"},
           {PopupType::StartAbility, "StartAbility"},
           {PopupType::Revive, "Revive"},
           {PopupType::ReachedStage, "ReachedStage"},
           {PopupType::Paused, "Paused"},
           {PopupType::BackToMenu, "BackToMenu"},
           {PopupType::BlackMarket, "BlackMarket"},
           {PopupType::BuyEnergy, "BuyEnergy"},
           {PopupType::TimeRewards, "TimeRewards"},
           {PopupType::InsufficientHC, "InsufficientHC"},
           {PopupType::EquipItemDetails, "EquipItemDetails"},
           {PopupType::SkillUpgraded, "SkillUpgraded"},
           {PopupType::InsufficientSC, "InsufficientSC"},
           {PopupType::CrateReward, "CrateReward"},
           {PopupType::FusionReward, "FusionReward"},
           {PopupType::ResumeProgress, "ResumeProgress"}}};
}
