/*
 * Shows or hides the panel and its two buttons from one flag, and forwards the stage and kill
 * actions to the hooks in RunHooks. Awake turns the object off, so Start waits until something
 * activates it.
 */
#include "game/ui/dev/DebugHUD.h"

#include "engine/core/GameObject.h"
#include "game/actors/RunHooks.h"
#include "game/data/Const.h"
#include "game/ui/hud/UICrosshair.h"

namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void DebugHUD::Awake() {
  Show(showDebugBtn, false);
  Show(hideDebugBtn, false);
  gameObject().SetActive(false);
}

void DebugHUD::Start() {
  // With the flag at its default of false, this turns the panel off again and leaves only the show
  // button visible.
  UpdateButtons();
  if (UICrosshair* crosshair = UICrosshair::Instance()) {
    crosshair->gameObject().SetActive(true);
    crosshair->ResetToCenter();
  }
}

void DebugHUD::Update() {
  if (godModeText) godModeText->set_text(std::string("godMode: ") + (Const::godMode ? "ON" : "OFF"));
}

void DebugHUD::UpdateButtons() {
  gameObject().SetActive(showingDebugBtns);
  Show(hideDebugBtn, showingDebugBtns);
  Show(showDebugBtn, !showingDebugBtns);
}

void DebugHUD::OnPrevStage() {
  // An unset hook means nobody handles the action, and the call is dropped.
  if (RunHooks::prevStage) RunHooks::prevStage(true);
}

void DebugHUD::OnNextStage() {
  if (RunHooks::nextStage) RunHooks::nextStage(true);
}

void DebugHUD::OnKillAll() {
  if (RunHooks::killAll) RunHooks::killAll();
}

void DebugHUD::OnToggleDebugButtons() {
  // The flag changes first because UpdateButtons derives all three visibilities from it.
  showingDebugBtns = !showingDebugBtns;
  UpdateButtons();
}

void DebugHUD::OnToggleGodMode() { Const::godMode = !Const::godMode; }
