/*
 * Shows the run's results, animates the level bar over the XP gained and blocks closing until that
 * is done. OnEnable fills the labels, pauses the run and starts LevelAnimation, which awaits Sweep
 * and WaitForCard in turn and ends in OpenGate. The enabled state of closeBtn is the gate that
 * OnClickClose tests. The animation runs on real time because the run is held paused meanwhile;
 * hiding the popup releases the hold and leads back to the menu.
 */
#include "game/ui/popups/UIPopupReachedStage.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/actors/RunHooks.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/TimeScale.h"

namespace {

constexpr float kSweepSpeed = 2.f;
constexpr float kCardDelay = 0.2f;

bool Tapped() { return engine::Input::GetMouseButtonDown(0); }

int RunLoot(LootType type) {
  switch (type) {
    case LootType::SC: return GameProgress::SC;
    case LootType::weaponBP: return GameProgress::weaponBP;
    case LootType::armorBP: return GameProgress::armorBP;
    case LootType::techBP: return GameProgress::techBP;
    case LootType::droneBP: return GameProgress::droneBP;
    // No counter for this type: ShowLoot leaves such an item as it is, while an amount of 0 is
    // still written.
    default: return -1;
  }
}

}  // namespace

float UIPopupReachedStage::LevelFraction(int level, std::int64_t xp) {
  const auto& table = TitleData::levelTable;
  const auto next = static_cast<std::size_t>(level) + 1;
  // With thresholds 0, 100 and 250, level 1 at 175 XP gives (175 - 100) / 150 = 0.5; the last
  // level has no next threshold and counts as full.
  if (level < 0 || next >= table.size()) return 1.f;
  const std::int64_t span = table[next] - table[next - 1];
  return span != 0 ? static_cast<float>(xp - table[next - 1]) / static_cast<float>(span) : 1.f;
}

void UIPopupReachedStage::OnEnable() {
  // Without a loaded profile nothing is animated, so closing is allowed at once and no pause is
  // taken; paused_ then tells OnDisable that there is no hold to release.
  if (!PlayerProfile::loaded) {
    OpenGate();
    return;
  }
  if (tapToClose) tapToClose->SetActive(false);
  if (closeBtn) closeBtn->set_enabled(false);
  if (levelupScreen) levelupScreen->gameObject().SetActive(false);
  if (newBest)
    newBest->SetActive(PlayerProfile::stage < GameProgress::stage && GameProgress::chapter >= PlayerProfile::currentChapter());
  if (reachedStage) reachedStage->set_text(std::to_string(GameProgress::stage));
  if (beatPlayers)
    beatPlayers->set_text("YOU HAVE BEATEN\n<color=yellow>" + std::to_string(engine::Random::Range(1, 51)) +
                          "% OF PLAYERS!</color>");
  ShowLoot();
  TimeScale::Pause(kHold);
  paused_ = true;
  const std::int64_t previous = PlayerProfile::xp;
  StartRoutine("LevelAnimation", LevelAnimation(previous, previous + static_cast<std::int64_t>(GameProgress::xp)));
}

void UIPopupReachedStage::ShowLoot() {
  for (const auto& item : lootItems) {
    if (!item) continue;
    if (const int amount = RunLoot(item->lootType); amount >= 0) item->UpdateLoot(amount);
  }
}

void UIPopupReachedStage::OpenGate() {
  if (closeBtn) closeBtn->set_enabled(true);
  if (tapToClose) tapToClose->SetActive(true);
}

engine::Routine UIPopupReachedStage::LevelAnimation(std::int64_t previous, std::int64_t next) {
  int oldLevel = TitleData::GetLevel(previous);
  const int newLevel = TitleData::GetLevel(next);
  float start = LevelFraction(oldLevel, previous);
  const float end = LevelFraction(newLevel, next);
  if (playerLevel) playerLevel->set_text(std::to_string(oldLevel + 1));
  float progress = 0.f;
  // A rise from level 1 at 0.5 to level 3 at 0.2 sweeps 0.5 to 1, shows the card for 3, then
  // sweeps 0 to 0.2.
  if (oldLevel != newLevel) {
    co_await Sweep(progress, start, 1.f);
    // Sweep ends with progress at 1 or more, and the next one would return at once without this
    // reset.
    progress = 0.f;
    start = 0.f;
    oldLevel = newLevel;  // several levels pass as one sweep
    co_await engine::WaitForSecondsRealtime{kCardDelay};
    if (levelupScreen) {
      levelupScreen->Show(newLevel);
      co_await WaitForCard();
    }
  }
  if (playerLevel) playerLevel->set_text("LV." + std::to_string(oldLevel + 1));
  co_await Sweep(progress, start, end);
  // Closing waits for the save to end, but no longer than kSaveWaitSeconds, so a stuck save cannot
  // keep the popup open.
  const double giveUp = engine::Time::realtimeSinceStartup + kSaveWaitSeconds;
  while (GameProgress::saving && engine::Time::realtimeSinceStartup < giveUp) co_await engine::NextFrame{};
  OpenGate();
}

// The fill from `from` to `to` on real time; a tap completes it.
engine::Routine UIPopupReachedStage::Sweep(float& progress, float from, float to) {
  while (progress < 1.f) {
    co_await engine::NextFrame{};
    progress += kSweepSpeed * engine::Time::unscaledDeltaTime;
    if (Tapped()) progress = 1.f;
    if (playerLevelFill) playerLevelFill->set_fillAmount(engine::Mathf::Lerp(from, to, progress));
  }
}

// While the level-up card shows: a second tap within half a second of the last one hides it.
engine::Routine UIPopupReachedStage::WaitForCard() {
  // Far enough in the past that the first tap never counts as a second one. Taps at 10.0, 10.6 and
  // 10.9 hide the card on the third.
  double lastTap = -1.0e9;
  while (levelupScreen && levelupScreen->gameObject().activeSelf()) {
    co_await engine::NextFrame{};
    if (!Tapped()) continue;
    const double now = engine::Time::realtimeSinceStartup;
    if (now - lastTap < kDoubleTapSeconds) levelupScreen->gameObject().SetActive(false);
    lastTap = now;
  }
}

void UIPopupReachedStage::OnClickClose() {
  // The back key also arrives here through the popup manager, so it too is ignored until the gate
  // opens.
  if (closeBtn && closeBtn->enabled()) UIPopup::OnClickClose();
}

void UIPopupReachedStage::OnDisable() {
  if (paused_) TimeScale::Resume(kHold);
  paused_ = false;
  // Hidden (not torn down with its scene): back to the menu.
  if (gameObject().activeSelf() || engine::Engine::isQuitting()) return;
  if (RunHooks::backToMenu) RunHooks::backToMenu();
}
