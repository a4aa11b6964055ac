/*
 * Turns the run's XP into an animated bar and level-ups. Hooks installed in Awake reach the live
 * bar, where OnUpdateBar works out the filled share and starts Fill. A fill that reaches exactly 1
 * calls LevelUp, which empties the bar and calls OnUpdateBar again, so one large gain climbs level
 * by level. Each level-up also schedules a popup by method name, while RestoreFromSaved jumps
 * straight to the final state.
 */
#include "game/ui/hud/UIXPAndLevelBar.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/Utils.h"
#include "game/ui/hud/UIDamageTextPool.h"
#include "game/ui/popups/UIPopupManagerGame.h"

namespace {

constexpr float kFillSpeed = 2.f;  // a fill takes half a second

// Total XP at which `level` is reached, with level 0 at zero: for XPLevels {10, 30}, level 1 gives
// 10 and level 2 gives 30. `level` must not exceed the list's size, so callers compare with
// LevelCount first.
float Threshold(int level) {
  const auto& levels = Game::Tuning().XPLevels;
  return level <= 0 ? 0.f : levels[static_cast<std::size_t>(level - 1)];
}

float RunXp() {
  Game* game = Game::Instance();
  return game ? game->xp() : 0.f;
}

}  // namespace

void UIXPAndLevelBar::Awake() {
  instance_ = this;
  // Invoke and CancelInvoke find the method by this string, so the three spellings must stay
  // identical.
  RegisterMethod("ShowLevelUpPopup", [this] { ShowLevelUpPopup(); });
  if (fill) fill->set_fillAmount(0.f);
  if (levelText) levelText->set_text("Lv.1");
  RunHooks::xpBarUpdate = [] {
    if (UIXPAndLevelBar* bar = Instance()) bar->OnUpdateBar();
  };
  RunHooks::xpBarRestore = [] {
    if (UIXPAndLevelBar* bar = Instance()) bar->RestoreFromSaved();
  };
  RunHooks::xpBarToggle = [](bool active) {
    if (UIXPAndLevelBar* bar = Instance()) bar->Toggle(active);
  };
  // Set at a run's start: a choice still due from the run before is dropped.
  RunHooks::xpBarLevel = [](int level) {
    if (UIXPAndLevelBar* bar = Instance()) {
      bar->CancelLevelUps();
      bar->set_levelId(level);
    }
  };
  RunHooks::cancelLevelUps = [] {
    if (UIXPAndLevelBar* bar = Instance()) bar->CancelLevelUps();
  };
}

void UIXPAndLevelBar::OnDestroy() {
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::xpBarUpdate = nullptr;
  RunHooks::xpBarRestore = nullptr;
  RunHooks::xpBarToggle = nullptr;
  RunHooks::xpBarLevel = nullptr;
  RunHooks::cancelLevelUps = nullptr;
}

int UIXPAndLevelBar::LevelCount() { return static_cast<int>(Game::Tuning().XPLevels.size()); }

void UIXPAndLevelBar::set_levelId(int value) {
  _levelId = value;
  // The id counts thresholds passed: with two thresholds, ids 0 and 1 read "Lv.1" and "Lv.2", and
  // id 2 reads "Max Level".
  if (levelText) levelText->set_text(value == LevelCount() ? "Max Level" : "Lv." + std::to_string(value + 1));
}

float UIXPAndLevelBar::Target(float xp) const {
  const float top = Threshold(_levelId + 1);
  const float bottom = Threshold(_levelId);
  // With thresholds 10 and 30, 20 XP gives 0.5. Capping at the top makes any surplus give exactly
  // 1, which Fill tests for, and two equal thresholds count as full instead of dividing by zero.
  return top > bottom ? (std::min(top, xp) - bottom) / (top - bottom) : 1.f;
}

void UIXPAndLevelBar::OnUpdateBar() {
  if (_levelId >= LevelCount()) {
    if (fill) fill->set_fillAmount(1.f);
    return;
  }
  const float target = Target(RunXp());
  // One fill runs at a time, and the new one starts from the amount now shown, so the bar does not
  // jump back. While the object is inactive no fill starts; Toggle calls this again on showing.
  if (!fillRoutine_.done()) StopRoutine(fillRoutine_);
  fillRoutine_ = {};
  if (gameObject().activeInHierarchy()) fillRoutine_ = StartRoutine(Fill(fill ? fill->fillAmount() : 0.f, target));
}

engine::Routine UIXPAndLevelBar::Fill(float from, float to) {
  for (float progress = 0.f; progress < 1.f;) {
    co_await engine::NextFrame{};
    progress += kFillSpeed * engine::Time::deltaTime;
    const float value = engine::Mathf::Lerp(from, to, progress);
    if (fill) fill->set_fillAmount(value);
    // The exact comparison needs Lerp to return `to` itself at the end; a target below 1 finishes
    // the loop without a level-up.
    if (value == 1.f && _levelId < LevelCount()) {
      LevelUp();  // starts the next fill; this one ends here
      co_return;
    }
  }
}

void UIXPAndLevelBar::LevelUp() {
  set_levelId(_levelId + 1);
  Game* game = Game::Instance();
  if (UIDamageTextPool* texts = UIDamageTextPool::Instance(); texts && game)
    texts->ShowDamageText(game->playerTransform(), "Level Up", engine::Color::cyan());
  if (!fillRoutine_.done()) StopRoutine(fillRoutine_);
  fillRoutine_ = {};
  if (fill) fill->set_fillAmount(0.f);
  // With thresholds {10, 30} and 35 XP, the first level-up starts a second full fill, and the
  // second finds the last level and leaves the bar full.
  OnUpdateBar();
  Invoke("ShowLevelUpPopup", kLevelUpPopupDelay);
}

void UIXPAndLevelBar::ShowLevelUpPopup() {
  if (!Utils::InGame()) return;  // the run was switched off meanwhile
  Game* game = Game::Instance();
  IPlayer* mech = game ? game->player() : nullptr;
  // The heal needs both the skill and a player, but the popup below is shown either way.
  if (const int regenerate = PlayerProfile::GetSkillValue(SkillType::Regenerate); regenerate > 0 && mech) {
    mech->set_hp(mech->hp() + regenerate);
    mech->ShowHealthVfx();
  }
  if (UIPopupManagerGame* popups = UIPopupManagerGame::Instance()) popups->ShowPopup(PopupType::Levelup);
}

void UIXPAndLevelBar::CancelLevelUps() { CancelInvoke("ShowLevelUpPopup"); }

void UIXPAndLevelBar::RestoreFromSaved() {
  const float xp = RunXp();
  // Counting up from the present level means a restore never lowers it. With {10, 30} and exactly
  // 30 XP, level 0 becomes 2, since meeting a threshold counts as reaching it.
  int level = _levelId;
  while (level < LevelCount() && xp >= Threshold(level + 1)) ++level;
  set_levelId(level);
  if (!fillRoutine_.done()) StopRoutine(fillRoutine_);
  fillRoutine_ = {};
  if (fill) fill->set_fillAmount(level >= LevelCount() ? 1.f : Target(xp));
}

void UIXPAndLevelBar::Toggle(bool active) {
  if (gameObject().activeSelf() == active) return;
  gameObject().SetActive(active);
  // Must follow SetActive, because OnUpdateBar starts a fill only on an object active in the
  // hierarchy.
  if (active) OnUpdateBar();  // level-ups earned while hidden are not missed
}
