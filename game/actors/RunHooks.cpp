/*
 * Empties the hooks assigned below, so that callers testing them first skip the call.
 */
#include "game/actors/RunHooks.h"

// Assigning null leaves a std::function empty. The wrappers then fall back: Stats() gives null,
// the penalties and EnemiesAlive() give 0, and StageExitRefresh() does nothing.
void RunHooks::Reset() {
  abilityStats = nullptr;
  bouncePenalty = nullptr;
  piercePenalty = nullptr;
  abilityFeedback = nullptr;
  enemiesAlive = nullptr;
  stageExitRefresh = nullptr;
  xpBarUpdate = nullptr;
  xpBarRestore = nullptr;
  xpBarToggle = nullptr;
  tokensCollected = nullptr;
  bossLifebar = nullptr;
  bossLifebarSum = nullptr;
  playerLifebar = nullptr;
  playerLifebarHp = nullptr;
  lifebarAttach = nullptr;
  lifebarHp = nullptr;
  lifebarDetach = nullptr;
  damageText = nullptr;
  crosshairToggle = nullptr;
  crosshairPlace = nullptr;
  crosshairGun = nullptr;
  stageClear = nullptr;
  mainMenuActive = nullptr;
  dropXPValue = nullptr;
  dropXp = nullptr;
  dropBlueprint = nullptr;
  dropItem = nullptr;
  dropHeart = nullptr;
  nukeMarker = nullptr;
  showRevive = nullptr;
  showReachedStage = nullptr;
  gameOverCall = nullptr;
}
