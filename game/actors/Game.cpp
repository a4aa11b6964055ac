/*
 * Holds the state of a run and passes its changes on to the display through RunHooks, where most
 * hooks are tested first because they may be unset. SetPlayer supplies the mech that the canvas
 * toggle, the reset and the saving depend on. XP changes are mirrored into GameProgress, which
 * SaveInterruptedRun stores on pause or quit. ShowMatchOver closes the run and bars further saves
 * from here.
 */
#include "game/actors/Game.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/actors/IPlayer.h"
#include "game/actors/InputController.h"
#include "game/actors/RunHooks.h"
#include "game/data/AssetManager.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/Utils.h"
#include "game/stage/StageManager.h"

void Game::Awake() {
  instance_ = this;
  // Values set beforehand win, then the asset manager's, then defaults, so data is not null once
  // this has run.
  if (!data) {
    AssetManager* assets = AssetManager::Instance();
    data = assets && assets->gameData ? assets->gameData : std::make_shared<GameData>();
  }
}

void Game::Start() {
  if (RunHooks::playerLifebar && player()) RunHooks::playerLifebar(player());
}

void Game::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

// Component and interface are stored together, and a component that is not a mech clears both.
// Passing null clears the mech without an error.
void Game::SetPlayer(engine::Behaviour* mech) {
  auto* asPlayer = dynamic_cast<IPlayer*>(mech);
  if (mech && !asPlayer) engine::Debug::LogError("Game: " + mech->name() + " is not a mech");
  playerComponent_ = asPlayer ? mech : nullptr;
  player_ = asPlayer;
}

// player_ is a bare pointer that cannot tell whether its object still exists, so it is handed out
// only while playerComponent_ holds one.
IPlayer* Game::player() const { return playerComponent_ ? player_ : nullptr; }

engine::Transform* Game::playerTransform() const {
  engine::Behaviour* mech = playerComponent_.get();
  return mech ? &mech->transform() : nullptr;
}

void Game::set_xp(float value) {
  GameProgress::xp = static_cast<int>(value);
  // Computed from the untruncated value: 19.9 at a ratio of 0.5 stores xp 19 and SC 9. The stored
  // values are updated before the hooks run.
  GameProgress::SC = static_cast<int>(value * data->xpToSCRatio);
  xp_ = value;
  if (RunHooks::xpBarUpdate) RunHooks::xpBarUpdate();
  if (RunHooks::tokensCollected) RunHooks::tokensCollected(GameProgress::SC);
}

// The token counter shows GameProgress::SC as it stands, so the saved SC must be in place before
// this call.
void Game::RestoreFromSavedGame(int xp) {
  xp_ = static_cast<float>(xp);
  if (RunHooks::xpBarRestore) RunHooks::xpBarRestore();
  if (RunHooks::tokensCollected) RunHooks::tokensCollected(GameProgress::SC);
}

void Game::RegisterBossLifebar(IEnemy& enemy) {
  if (RunHooks::bossLifebar) RunHooks::bossLifebar(&enemy);
  if (RunHooks::xpBarToggle) RunHooks::xpBarToggle(false);
}

// Reverses RegisterBossLifebar: a null enemy releases the boss bar and the XP bar returns.
void Game::DeregisterBossLifebar() {
  if (RunHooks::bossLifebar) RunHooks::bossLifebar(nullptr);
  if (RunHooks::xpBarToggle) RunHooks::xpBarToggle(true);
}

void Game::PlayerReset(engine::Vector3 pos) {
  if (engine::Transform* mech = playerTransform())
    mech->SetPositionAndRotation(pos, engine::Quaternion::identity());
}

void Game::HideTargetArrow() {
  if (targetArrow && targetArrow->activeSelf()) targetArrow->SetActive(false);
}

void Game::UpdateTargetArrow(const engine::Transform& target) {
  if (!targetArrow) return;
  if (!targetArrow->activeSelf()) targetArrow->SetActive(true);
  const engine::Vector3 at = target.position();
  // The arrow stays at height 0 whatever the target's height.
  targetArrow->transform().set_position({at.x, 0.f, at.z});
}

void Game::ShowMatchOver() {
  // Cleared first, so that a pause or quit from here on cannot write back the saved run deleted
  // below.
  runLive_ = false;
  if (RunHooks::cancelLevelUps) RunHooks::cancelLevelUps();
  if (PlayerProfile::loaded && RunHooks::gameOverCall) RunHooks::gameOverCall();
  if (RunHooks::showReachedStage) RunHooks::showReachedStage();
  GameProgress::DeleteSavedGame();
}

const GameData& Game::Tuning() {
  // Static, so the returned reference stays valid when there is no session.
  static const GameData defaults;
  Game* game = Instance();
  return game && game->data ? *game->data : defaults;
}

engine::Vector2 Game::GetInputDelta() { return {InputController::leftAxis.x, InputController::leftAxis.y}; }

// The canvas is switched only when its state disagrees with the mech's; without a mech it is left
// as it is.
void Game::Update() {
  IPlayer* mech = player();
  if (!mech || !dynamicCanvas) return;
  const bool shown = dynamicCanvas->activeSelf();
  if (mech->isDead() && shown) dynamicCanvas->SetActive(false);
  if (!mech->isDead() && !shown) dynamicCanvas->SetActive(true);
}

void Game::OnApplicationPause(bool paused) {
  if (paused) SaveInterruptedRun();
}

void Game::OnApplicationQuit() { SaveInterruptedRun(); }

void Game::SaveInterruptedRun() {
  IPlayer* mech = player();
  StageManager* stages = StageManager::Instance();
  // Saves only a live run in the game scene with a living mech and a stage manager.
  if (!runLive_ || !Utils::InGame() || !mech || mech->isDead() || !stages) return;
  // The number stored is one below the current stage: during stage 5 it is 4.
  GameProgress::SaveGame(stages->currentStage - 1);
}
