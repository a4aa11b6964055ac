#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "game/online/json/WireRecords.h"
#include "game/ui/menu/UILootItem.h"
#include "game/ui/menu/UIScreen.h"
#include "game/ui/menu/UIStageInfo.h"

// The chapter reward that is due (the oldest pending one) or next to reach, with its neighbours;
// collects pending rewards one at a time through "collectChapterReward".
class UIScreenStageRewards : public UIScreen {
 public:
  using Reward = Ferrovane::Json::PlayerChapterReward;

  engine::Ref<engine::GameObject> claimButton;
  engine::Ref<engine::Text> claimCTA;
  std::vector<engine::Ref<UILootItem>> lootItems;
  engine::Ref<UIStageInfo> prevStageInfo;
  engine::Ref<UIStageInfo> currentStageInfo;
  engine::Ref<UIStageInfo> nextStageInfo;
  engine::Ref<engine::Text> titleText;
  Reward currentReward;

  void OnEnable() override { UpdateData(); }
  // The back key, unless the menu's popups took it this frame or show one.
  void Update() override;

  void UpdateData();
  // The pending reward of the lowest chapter and id, scanning in list order.
  static Reward GetOldestReward();
  void OnClickCollect();
  void OnClickBack();

 private:
  engine::Task<void> Collect();
  // Sets up `info` for `reward`, or hides it when there is none or its entry is missing.
  static void ShowNeighbour(UIStageInfo* info, const std::optional<Reward>& reward);
};
