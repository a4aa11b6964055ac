#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "game/data/EquipType.h"
#include "game/foundation/LerpType.h"

// The enums that several parts of the game share, with their member names (EnumText). EquipType and
// LerpType live in their own headers.

constexpr std::array<std::pair<LerpType, std::string_view>, 7> EnumNames(LerpType) {
  return {{{LerpType::EaseOut, "EaseOut"},
           {LerpType::EaseIn, "EaseIn"},
           {LerpType::Exponential, "Exponential"},
           {LerpType::EaseOutExponential, "EaseOutExponential"},
           {LerpType::EaseInExponential, "EaseInExponential"},
           {LerpType::SmoothStep, "SmoothStep"},
           {LerpType::SmootherStep, "SmootherStep"}}};
}

constexpr std::array<std::pair<EquipType, std::string_view>, 6> EnumNames(EquipType) {
  return {{{EquipType::None, "None"},
           {EquipType::Weapon, "Weapon"},
           {EquipType::Armor, "Armor"},
           {EquipType::Tech, "Tech"},
           {EquipType::Drone, "Drone"},
           {EquipType::Blueprint, "Blueprint"}}};
}

enum class BlueprintType { weapon = 0, armor = 1, tech = 2, drone = 3 };

constexpr std::array<std::pair<BlueprintType, std::string_view>, 4> EnumNames(BlueprintType) {
  return {{{BlueprintType::weapon, "weapon"},
           {BlueprintType::armor, "armor"},
           {BlueprintType::tech, "tech"},
           {BlueprintType::drone, "drone"}}};
}

// Kinds of reward shown in reward lists.
enum class LootType {
  SC = 0,
  weaponBP = 1,
  armorBP = 2,
  techBP = 3,
  droneBP = 4,
  HC = 5,
  energy = 6,
  goldenKey = 7,
  silverKey = 8,
};

constexpr std::array<std::pair<LootType, std::string_view>, 9> EnumNames(LootType) {
  return {{{LootType::SC, "SC"},
           {LootType::weaponBP, "weaponBP"},
           {LootType::armorBP, "armorBP"},
           {LootType::techBP, "techBP"},
           {LootType::droneBP, "droneBP"},
           {LootType::HC, "HC"},
           {LootType::energy, "energy"},
           {LootType::goldenKey, "goldenKey"},
           {LootType::silverKey, "silverKey"}}};
}

// Which colour of ColorsData a tinted widget takes.
enum class ColorType {
  None = 0,
  IconHC = 100,
  IconSC = 101,
  IconEnergy = 102,
  IconLvl = 103,
  ButtonBuy = 200,
  ButtonClose = 201,
  ButtonEquip = 202,
};

constexpr std::array<std::pair<ColorType, std::string_view>, 8> EnumNames(ColorType) {
  return {{{ColorType::None, "None"},
           {ColorType::IconHC, "IconHC"},
           {ColorType::IconSC, "IconSC"},
           {ColorType::IconEnergy, "IconEnergy"},
           {ColorType::IconLvl, "IconLvl"},
           {ColorType::ButtonBuy, "ButtonBuy"},
           {ColorType::ButtonClose, "ButtonClose"},
           {ColorType::ButtonEquip, "ButtonEquip"}}};
}

enum class SkillType {
  None = -1,
  Vitality = 0,    // adds hit points
  Lethal = 1,      // adds damage
  Healer = 2,      // adds to a heart's heal
  Protection = 3,  // resistance to melee damage
  Athletic = 4,    // fire-rate bonus in hundredths
  Regenerate = 5,  // hit points restored at each level-up of a run
  Berserker = 6,   // percent bonus on equipment stats
  Benefits = 7,    // sizes the SC packs; unlocks the timed reward
  Initial_Powerup = 8,  // an ability choice when a run starts
};

constexpr std::array<std::pair<SkillType, std::string_view>, 10> EnumNames(SkillType) {
  return {{{SkillType::None, "None"},
           {SkillType::Vitality, "Vitality"},
           {SkillType::Lethal, "Lethal"},
           {SkillType::Healer, "Healer"},
           {SkillType::Protection, "Protection"},
           {SkillType::Athletic, "Athletic"},
           {SkillType::Regenerate, "Regenerate"},
           {SkillType::Berserker, "Berserker"},
           {SkillType::Benefits, "Benefits"},
           {SkillType::Initial_Powerup, "Initial_Powerup"}}};
}

// The kind of an enemy.
enum class EnemyType {
  Unknown = 0,
  SoldierRange = 1,
  SoldierMelee = 2,
  Drone = 30,
  Turret = 60,
  Crate = 90,
  Melee = 120,
  Boss = 150,
};

constexpr std::array<std::pair<EnemyType, std::string_view>, 8> EnumNames(EnemyType) {
  return {{{EnemyType::Unknown, "Unknown"},
           {EnemyType::SoldierRange, "SoldierRange"},
           {EnemyType::SoldierMelee, "SoldierMelee"},
           {EnemyType::Drone, "Drone"},
           {EnemyType::Turret, "Turret"},
           {EnemyType::Crate, "Crate"},
           {EnemyType::Melee, "Melee"},
           {EnemyType::Boss, "Boss"}}};
}

// Flags: the difficulties at which the stage builder may draw an enemy kind at random.
enum class EnemyDifficulty { Unkown = 1, Easy = 2, Medium = 4, Hard = 8 };

constexpr EnemyDifficulty operator|(EnemyDifficulty a, EnemyDifficulty b) {
  return static_cast<EnemyDifficulty>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr EnemyDifficulty operator&(EnemyDifficulty a, EnemyDifficulty b) {
  return static_cast<EnemyDifficulty>(static_cast<int>(a) & static_cast<int>(b));
}
// Whether `value` holds every flag of `flags`.
constexpr bool HasFlags(EnemyDifficulty value, EnemyDifficulty flags) { return (value & flags) == flags; }

constexpr std::array<std::pair<EnemyDifficulty, std::string_view>, 4> EnumNames(EnemyDifficulty) {
  return {{{EnemyDifficulty::Unkown, "Unkown"},
           {EnemyDifficulty::Easy, "Easy"},
           {EnemyDifficulty::Medium, "Medium"},
           {EnemyDifficulty::Hard, "Hard"}}};
}
constexpr std::array<EnemyDifficulty, 4> EnumValues(EnemyDifficulty) {
  return {EnemyDifficulty::Unkown, EnemyDifficulty::Easy, EnemyDifficulty::Medium, EnemyDifficulty::Hard};
}

// The kinds of bullet; None marks no kind.
enum class BulletType {
  Bullet = 0,
  Cannon = 1,
  Missile = 2,
  Grenade = 3,
  Nuke = 4,
  FlameHitBox = 5,
  FastBullet = 6,
  Fireblast = 7,
  NapalmGrenade = 8,
  BulletPlayer = 9,
  BulletAir = 10,
  None = 100,
};

constexpr std::array<std::pair<BulletType, std::string_view>, 12> EnumNames(BulletType) {
  return {{{BulletType::Bullet, "Bullet"},
           {BulletType::Cannon, "Cannon"},
           {BulletType::Missile, "Missile"},
           {BulletType::Grenade, "Grenade"},
           {BulletType::Nuke, "Nuke"},
           {BulletType::FlameHitBox, "FlameHitBox"},
           {BulletType::FastBullet, "FastBullet"},
           {BulletType::Fireblast, "Fireblast"},
           {BulletType::NapalmGrenade, "NapalmGrenade"},
           {BulletType::BulletPlayer, "BulletPlayer"},
           {BulletType::BulletAir, "BulletAir"},
           {BulletType::None, "None"}}};
}
