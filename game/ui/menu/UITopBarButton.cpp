/*
 * Shows one profile counter and animates its changes. UpdateButton reads the profile by type;
 * energy, SC and HC go through UpdateOrAnimate, which compares the amount with cachedValue to
 * choose between writing it directly and the coin animation followed by CountUp. Energy also runs
 * FuelTimer, a loop that rewrites the countdown until energy is full. Both routines are kept in
 * members so that a new update or OnDisable can stop them.
 */
#include "game/ui/menu/UITopBarButton.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/MyProfile.h"
#include "game/ui/menu/UICurrencyAnimation.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

using Ferrovane::Utils::Utils;

int ProfileValue(TopBarButtonType type) {
  switch (type) {
    case TopBarButtonType::Energy: return PlayerProfile::energyData.energy;
    case TopBarButtonType::SC: return PlayerProfile::sc;
    case TopBarButtonType::HC: return PlayerProfile::hc;
    // Level is drawn straight from the profile in UpdateButton and has no cached amount, so it
    // yields 0.
    case TopBarButtonType::Level: break;
  }
  return 0;
}

}  // namespace

void UITopBarButton::Awake() {
  if (sndText) sndText->gameObject().SetActive(btnType == TopBarButtonType::Energy);
  // Starting from the current amount means the first OnEnable sees no change and plays no coins.
  cachedValue = ProfileValue(btnType);
}

void UITopBarButton::OnEnable() { UpdateButton(true); }

void UITopBarButton::OnDisable() {
  fuelTimer_.Stop();
  countUp_.Stop();
}

float UITopBarButton::LevelFill() {
  const auto& table = TitleData::levelTable;
  const int level = PlayerProfile::level();
  // The next threshold is read below, so the last table entry counts as the top level, as does a
  // level outside the table.
  if (level < 0 || static_cast<std::size_t>(level) + 1 >= table.size()) return 1.f;
  const std::int64_t span = table[level + 1] - table[level];
  if (span <= 0) return 1.f;  // equal thresholds: the level is complete
  // With thresholds 100 and 300, 150 xp gives 50 / 200 = 0.25.
  return static_cast<float>(PlayerProfile::xp - table[level]) / static_cast<float>(span);
}

void UITopBarButton::UpdateButton(bool animate) {
  switch (btnType) {
    case TopBarButtonType::Level:
      if (btnText) btnText->set_text("Lv." + Utils::GetFormattedNumber(PlayerProfile::level() + 1));
      if (fill) fill->set_fillAmount(LevelFill());
      break;
    case TopBarButtonType::Energy:
      UpdateOrAnimate(PlayerProfile::energyData.energy, animate, PlayerProfile::energyData.maxEnergy);
      // Ends the old loop before a new one starts, so that two never write the same text; the
      // restart also revives a loop that ended at full energy.
      fuelTimer_.Stop();
      if (gameObject().activeInHierarchy()) fuelTimer_ = StartRoutine(FuelTimer());
      break;
    case TopBarButtonType::SC:
    case TopBarButtonType::HC:
      // A div of -1 means there is no maximum: ShowValue then writes the plain number and leaves
      // the fill alone.
      UpdateOrAnimate(ProfileValue(btnType), animate, -1);
      break;
  }
}

void UITopBarButton::ShowValue(double value, int div) {
  std::string text = Utils::GetFormattedNumber(engine::Mathf::RoundToInt(static_cast<float>(value)));
  if (div > 0) {
    text += "/" + Utils::GetFormattedNumber(div);
    // 15 of 30 reads "15/30" at half fill; 40 of 30 still reads "40/30", but the fill stops at 1.
    if (fill) fill->set_fillAmount(std::clamp(static_cast<float>(value / div), 0.f, 1.f));
  }
  if (btnText) btnText->set_text(text);
}

void UITopBarButton::UpdateOrAnimate(int amount, bool animate, int div) {
  UICurrencyAnimation* coins = UICurrencyAnimation::Instance();
  if (coins) coins->Stop(btnType);
  countUp_.Stop();  // a running count-up would end on the value it was given, not this one
  const int delta = amount - cachedValue;
  // A fall, an unchanged amount or an update without animation is written at once; an animated
  // rise leaves the old number up for CountUp to replace.
  if (delta <= 0 || !animate) ShowValue(amount, div);
  if (animate && delta != 0 && coins) {
    const engine::Vector3 target = icon ? icon->transform().position() : transform().position();
    if (delta > 0) {
      engine::Ref<UITopBarButton> self(this);
      // Taken by value because cachedValue already holds the new amount when the callback runs.
      const int from = cachedValue;
      coins->Show(btnType, UICurrencyAnimation::AnimationType::add, target, [self, from, amount, div] {
        // The button may be destroyed or hidden by the time the coins land. If it was hidden, the
        // next OnEnable finds no difference from cachedValue and writes the amount directly.
        if (self && self->gameObject().activeInHierarchy())
          self->countUp_ = self->StartRoutine(self->CountUp(from, amount, div));
      }, 0);
    } else {
      coins->Show(btnType, UICurrencyAnimation::AnimationType::substract, target, nullptr, delta);
    }
  }
  // Updated at once, not when the count-up ends, so the next update measures its change from this
  // amount.
  cachedValue = amount;
}

engine::Routine UITopBarButton::CountUp(int from, int to, int div) {
  float progress = 0.f;
  while (true) {
    progress += kCountUpSpeed * engine::Time::unscaledDeltaTime;
    // From 100 to 200, a progress of 0.5 shows 150. The cap at 1 makes the last step land exactly
    // on the target, whatever the frame length.
    ShowValue(from + (to - from) * static_cast<double>(std::min(progress, 1.f)), div);
    if (progress >= 1.f) co_return;
    co_await engine::NextFrame{};
  }
}

engine::Routine UITopBarButton::FuelTimer() {
  while (sndText) {
    UpdateFuelTimer();
    // Checked after the text update, so the countdown is cleared before the loop ends.
    if (PlayerProfile::energyData.IsFull()) co_return;
    co_await engine::WaitForSecondsRealtime{kFuelTimerPeriod};
  }
}

void UITopBarButton::UpdateFuelTimer() {
  if (!sndText) return;
  if (PlayerProfile::energyData.IsFull()) {
    sndText->set_text("");
    return;
  }
  const std::int64_t ms = std::max<std::int32_t>(MyProfile::energyTimer(), 0);
  // The timer is in milliseconds: 125000 gives 2 minutes and 5 seconds, "02:05".
  sndText->set_text(fmt::format("{:02d}:{:02d}", ms / 60000 % 60, ms / 1000 % 60));
}

void UITopBarButton::OnClickButton() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
  if (btnType == TopBarButtonType::Energy) {
    if (UIPopupManagerMain* popups = UIPopupManagerMain::Instance()) popups->ShowPopup(PopupType::BuyEnergy);
    return;
  }
  if (btnType == TopBarButtonType::Level) return;
  UIScreenManager* screens = UIScreenManager::Instance();
  if (!screens) return;
  screens->ShowScreen(ScreenType::Store);
  // The scroll position is set on the first screen in the list, so this relies on the store being
  // listed first.
  if (screens->screensList.empty() || !screens->screensList.front()) return;
  if (auto* scroll = screens->screensList.front()->GetComponentInChildren<engine::ScrollRect>(true))
    scroll->set_verticalNormalizedPosition(btnType == TopBarButtonType::SC ? 0.f : 1.f);
}
