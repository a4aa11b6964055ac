/*
 * Fills the card, activates it and lets a routine hide it after the delay.
 */
#include "game/ui/popups/UIPlayerLevelup.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "game/data/TitleData.h"

void UIPlayerLevelup::Show(int level) {
  if (levelText) levelText->set_text(std::to_string(level + 1));
  if (titleText) titleText->set_text(fmt::format("REACHED LV. {0}!", level + 1));
  const auto& rewards = TitleData::progressRewards.level;
  // Level 4 reads "LV. 5" and pays rewards[4]; a level outside the table shows +0.
  const int reward = level >= 0 && static_cast<std::size_t>(level) < rewards.size() ? rewards[static_cast<std::size_t>(level)] : 0;
  if (currencyText) currencyText->set_text("+" + std::to_string(reward));
  gameObject().SetActive(true);
  // Stops the earlier countdown, which would otherwise hide the new card too soon.
  StopRoutine("HideLater");
  StartRoutine("HideLater", HideLater());
}

engine::Routine UIPlayerLevelup::HideLater() {
  co_await engine::WaitForSecondsRealtime{duration};
  gameObject().SetActive(false);
}
