/*
 * Lists the sound effects and pairs each with its text name. EnumText finds the table by argument
 * lookup and walks it for Name, Parse and IsMember, so an effect missing from the table would
 * print as its number and could not be parsed.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

// The game's sound effects.
enum class Sfx {
  None = -1,
  GunShot = 0,
  GrenadeThrow = 1,
  GrenadeExplode = 2,
  PickupSpawn = 3,
  PickupGrab = 4,
  ImpactCommon = 5,
  ImpactMetal = 6,
  ImpactMeat = 7,
  ImpactExit = 8,
  ImpactMelee = 9,
  TankShot = 10,
  FinishedStage = 11,
  PlayerDeath = 12,
  DropXP = 13,
  NukeDeployed = 14,
  StageClear = 15,
  Perfect = 16,
  // The numbering jumps here, which leaves 17 to 99 free for new members.
  UIPopupClose = 100,
  UIButtonBuy = 101,
  UIButtonGeneric = 102,
};

// The size must match the list. Too many entries do not compile; too few leave pairs of value 0
// with an empty name, so an empty text would parse as GunShot.
constexpr std::array<std::pair<Sfx, std::string_view>, 21> EnumNames(Sfx) {
  return {{{Sfx::None, "None"},
           {Sfx::GunShot, "GunShot"},
           {Sfx::GrenadeThrow, "GrenadeThrow"},
           {Sfx::GrenadeExplode, "GrenadeExplode"},
           {Sfx::PickupSpawn, "PickupSpawn"},
           {Sfx::PickupGrab, "PickupGrab"},
           {Sfx::ImpactCommon, "ImpactCommon"},
           {Sfx::ImpactMetal, "ImpactMetal"},
           {Sfx::ImpactMeat, "ImpactMeat"},
           {Sfx::ImpactExit, "ImpactExit"},
           {Sfx::ImpactMelee, "ImpactMelee"},
           {Sfx::TankShot, "TankShot"},
           {Sfx::FinishedStage, "FinishedStage"},
           {Sfx::PlayerDeath, "PlayerDeath"},
           {Sfx::DropXP, "DropXP"},
           {Sfx::NukeDeployed, "NukeDeployed"},
           {Sfx::StageClear, "StageClear"},
           {Sfx::Perfect, "Perfect"},
           {Sfx::UIPopupClose, "UIPopupClose"},
           {Sfx::UIButtonBuy, "UIButtonBuy"},
           {Sfx::UIButtonGeneric, "UIButtonGeneric"}}};
}
