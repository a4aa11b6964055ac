#pragma once

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerProfile.h"
#include "game/ui/menu/UIEquipGearButton.h"
#include "game/ui/popups/UIPopup.h"

// The fusion's reward: the three items shake while "fuseItems" is out, then merge in a flash into
// the result, and a panel compares the old rarity's stats with the new one's. It cannot be closed
// until the result is known.
class UIPopupFusionReward : public UIPopup {
 public:
  using PlayerItem = PlayerProfile::PlayerItem;
  using Pivots = std::array<engine::Ref<engine::Transform>, 3>;

  std::array<engine::Ref<UIEquipGearButton>, 3> items;
  engine::Ref<engine::Text> maxLevelPrevValue;
  engine::Ref<engine::Text> maxLevelNewValue;
  engine::Ref<engine::Text> statPrevValue;
  engine::Ref<engine::Text> statNewValue;
  engine::Ref<engine::Text> statName;
  engine::Ref<engine::Text> statExtraInfo;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> itemRarity;
  std::vector<engine::Ref<engine::Graphic>> rarityPaint;
  Pivots startPivots;
  Pivots endPivots;
  std::vector<engine::Ref<engine::GameObject>> enableOnEnd;  // the comparison panel
  engine::Ref<engine::Button> exitBtn;
  engine::Ref<engine::Image> glow;
  PlayerItem prevItem;
  std::array<float, 3> startOffset{};

  // Starts the shake with the three items to fuse (slot order); the close button is disabled.
  void Setup(const std::vector<PlayerItem>& playerItems);
  // Merges the views into the result and shows the comparison.
  void ShowReward(const PlayerItem& finalItem);
  // The comparison of the item's rarity with the one below it at the item's level.
  void SetStats(const PlayerItem& item);
  void SnapToPivots(const Pivots& pivots);
  void ToggleEndGO(bool active);
  // Ignored while the close button is disabled (the fusion is still out).
  void OnClickClose() override;

 private:
  engine::Routine Shake();
  engine::Routine End(PlayerItem finalItem);
  void ShakeViews();
  void SetGlow(float amount, engine::Color color);
  void ShowItem(int view, const PlayerItem& item);
};
