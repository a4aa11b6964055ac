#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/UILootItem.h"
#include "game/ui/popups/UIPlayerLevelup.h"
#include "game/ui/popups/UIPopup.h"

// The results of a run. With a loaded profile the run is paused, the run's stage and loot are
// shown and the player's level bar sweeps from the experience before the run to the one after
// (a level-up card for a level gained); closing stays gated until the sweep has ended and the
// "gameOver" call has stopped saving (at most 10 s more). Hiding it returns to the menu.
class UIPopupReachedStage : public UIPopup {
 public:
  static constexpr const char* kHold = "UIPopupReachedStage";
  static constexpr float kSaveWaitSeconds = 10.f;
  static constexpr float kDoubleTapSeconds = 0.5f;

  engine::Ref<engine::Text> reachedStage;
  engine::Ref<engine::Text> beatPlayers;
  std::vector<engine::Ref<UILootItem>> lootItems;
  engine::Ref<engine::Text> playerLevel;
  engine::Ref<engine::Image> playerLevelFill;
  engine::Ref<UIPlayerLevelup> levelupScreen;
  engine::Ref<engine::GameObject> newBest;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::GameObject> tapToClose;

  void OnEnable() override;
  void OnDisable() override;
  // Closes only while the close button is enabled.
  void OnClickClose() override;

  // A level's fraction of `xp` (1 past the table's last level).
  static float LevelFraction(int level, std::int64_t xp);

 private:
  void ShowLoot();
  void OpenGate();
  engine::Routine LevelAnimation(std::int64_t previous, std::int64_t next);
  engine::Routine Sweep(float& progress, float from, float to);
  engine::Routine WaitForCard();

  bool paused_ = false;
};
