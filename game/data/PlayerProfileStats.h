#pragma once

#include <map>

#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"

// What the profile, the item catalog and the title data's skill and upgrade tables give together:
// the mech's hit points and damage, the armor's resistances, the tech and weapon bonuses, and the
// predicates behind the menu's badges. Read-only, main thread, with fixed fallbacks while the
// profile is not loaded.
//
// An equipment slot counts as empty when it is missing or unset, names an item the player does not
// own, an item the catalog lacks or of another kind than the slot, or a rarity or level outside the
// catalog item's tables; such a slot is logged.
class PlayerProfileStats {
 public:
  using AttackTypeBonus = Catalog::TechData::AttackTypeBonus;

  static int GetPlayerHP();
  static int GetPlayerDamage();
  // The equipped armor's catalog record; the empty record without a profile or an armor.
  static Catalog::ArmorData GetPlayerEquippedArmor();
  // Extra damage by kind of enemy from the equipped techs; every kind present, 0 by default.
  static std::map<AttackTypeBonus, int> GetTechDamageBonus();
  static float GetPlayerDamageBonus();
  static float GetPlayerFirerateBonus();

  // Three owned items of the same catalog id and rarity.
  static bool CanFuseItems();
  static bool HasNewItem();
  // The player's level reaches the requirement of the next skill purchase.
  static bool CanBuySkill();
  // Some equipped item can be upgraded.
  static bool CanUpgrade();
  // This item can be upgraded: a level left at its rarity and the blueprints for the next one.
  static bool CanUpgrade(const PlayerProfile::PlayerItem& item);
  // A key, or a free crate by the server clock.
  static bool CanOpenCrate();
  // The store shows the crate offers.
  static bool AreCrateUnlocked();

  // The Berserker bonus of an equipment stat: floor(float(stat * berserker) * 0.01).
  static int BerserkerBonus(int stat, int berserker);
};
