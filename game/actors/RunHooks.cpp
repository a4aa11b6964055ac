#include "game/actors/RunHooks.h"

void RunHooks::Reset() {
  abilityStats = nullptr;
  bouncePenalty = nullptr;
  piercePenalty = nullptr;
  xpBarUpdate = nullptr;
  xpBarRestore = nullptr;
  xpBarToggle = nullptr;
  tokensCollected = nullptr;
  bossLifebar = nullptr;
  playerLifebar = nullptr;
  showReachedStage = nullptr;
  gameOverCall = nullptr;
}
