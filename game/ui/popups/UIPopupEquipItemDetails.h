#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerProfile.h"
#include "game/ui/popups/UIPopup.h"

// The details of an item tapped on the equipment screen: name, description, rarity and level,
// its stat with the Berserker bonus, the next level's gain and cost; equips or unequips it
// through the screen and upgrades it with "upgradeItem".
class UIPopupEquipItemDetails : public UIPopup {
 public:
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> itemDesc;
  engine::Ref<engine::Text> itemLvl;
  engine::Ref<engine::Text> itemStats;
  engine::Ref<engine::Text> itemRarity;
  engine::Ref<engine::Text> equipUnequipToggle;
  engine::Ref<engine::Text> upgradeSCPrice;
  engine::Ref<engine::Text> upgradeBPPrice;
  engine::Ref<engine::Image> bpIcon;
  engine::Ref<engine::Button> upgradeButton;
  std::vector<engine::Ref<engine::Graphic>> rarityPaint;
  PlayerProfile::PlayerItem playerItem;

  void OnEnable() override;
  void OnDisable() override;

  void Setup(const PlayerProfile::PlayerItem& item);
  void OnClickEquipToggle();
  void OnClickUpgrade();

  // What going from `level` to the next costs; nullopt (logged) when the tables stop short of it.
  struct Cost {
    int sc = 0;
    int blueprints = 0;
  };
  static std::optional<Cost> UpgradeCost(const PlayerProfile::PlayerItem& item);

 private:
  engine::Task<void> Upgrade();
  void ShowCosts(const PlayerProfile::PlayerItem& item, bool hasNext, const std::optional<Cost>& cost, bool upgradable);
};
