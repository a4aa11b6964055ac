#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The run's XP bar and level. It fills towards the next threshold of the run's XPLevels on game
// time; each threshold reached is a level-up: "Level Up" over the mech and, 0.7 s of game time
// later, a Regenerate heal and the ability choice. While it lives it is the run's xpBar hooks.
class UIXPAndLevelBar : public engine::Behaviour {
 public:
  static constexpr float kLevelUpPopupDelay = 0.7f;
  static UIXPAndLevelBar* Instance() { return instance_.get(); }

  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Text> levelText;

  int levelId() const { return _levelId; }
  // Also the label: "Lv." and the one-based level, or "Max Level" past the last threshold.
  void set_levelId(int value);

  // Fills towards the run's experience within the current level (full at the last level).
  void OnUpdateBar();
  // A resumed run: the level and the fill of its experience at once, without level-ups.
  void RestoreFromSaved();
  // Shows or hides the bar; shown again it catches up with the experience gained meanwhile.
  void Toggle(bool active);
  // The delayed level-up: the Regenerate heal, then the ability choice.
  void ShowLevelUpPopup();
  // Drops the level-up popups still due (the run ended or was switched off).
  void CancelLevelUps();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Fill(float from, float to);
  void LevelUp();
  static int LevelCount();
  // The share of the current level that `xp` fills.
  float Target(float xp) const;

  static inline engine::Ref<UIXPAndLevelBar> instance_;
  int _levelId = 0;
  engine::Coroutine fillRoutine_;
};
