#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/UIScreen.h"

// The menu's home: the chosen chapter, the player's top stage in it, the next stage that pays a
// chapter reward, the energy cost of a run, and the buttons to play, to open the stage rewards and
// to open the timed reward (shown once the Benefits skill is learned).
class UIScreenMaps : public UIScreen {
 public:
  engine::Ref<engine::Text> energyCostPlay;
  engine::Ref<engine::Text> mapTitleText;
  engine::Ref<engine::Text> topStageText;
  engine::Ref<engine::Text> reachStageText;
  engine::Ref<engine::Image> mapImage;
  engine::Ref<engine::GameObject> timeRewardButton;

  void OnEnable() override;

  void OnClickPlay();
  void OnClickCollect();
  void OnClickTimeRewards();

  // The chapter asset's index for the chosen chapter: clamped to the chapters there are (logged);
  // -1 when there are none.
  static int ChapterAssetIndex(int chapter);
};
