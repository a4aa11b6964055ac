#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/data/AbilityStats.h"

class AbilityData;
class Bullet;
class IEnemy;
class IPlayer;

// The run's calls into singletons that a scene may lack: the abilities manager, the heads-up
// display, the run popups and the profile session. Each of them installs its hooks when it wakes
// and clears them when it goes; an empty hook is an absent screen or service, and the run plays on
// without it. Main thread only.
struct RunHooks {
  // The run's summed ability stats; empty (or null) while no abilities manager exists.
  static inline std::function<const AbilityStats*()> abilityStats;
  // The damage factors' additions of the bouncy-wall and piercing abilities.
  static inline std::function<float()> bouncePenalty;
  static inline std::function<float()> piercePenalty;

  // The heads-up display's announcement of a newly taken ability.
  static inline std::function<void(const AbilityData&)> abilityFeedback;
  // How many enemies of the stage are alive (the enemies manager); empty while none exists.
  static inline std::function<int()> enemiesAlive;
  // The stage flow's re-evaluation of every exit gate of the window.
  static inline std::function<void()> stageExitRefresh;

  // The XP bar: redraw after a change of the run's xp, restore from a resumed run, show or hide.
  static inline std::function<void()> xpBarUpdate;
  static inline std::function<void()> xpBarRestore;
  static inline std::function<void(bool)> xpBarToggle;
  // The token counter's value.
  static inline std::function<void(int)> tokensCollected;
  // The boss life bar and the mech's life bar: bind to an actor, or unbind with null.
  static inline std::function<void(IEnemy*)> bossLifebar;
  static inline std::function<void(IPlayer*)> playerLifebar;

  // The mech's life bar takes its hit points.
  static inline std::function<void(int)> playerLifebarHp;
  // An enemy's life bar from the bar pool: attach (false: no bar given), its hit points, detach.
  static inline std::function<bool(IEnemy*)> lifebarAttach;
  static inline std::function<void(IEnemy*, int)> lifebarHp;
  static inline std::function<void(IEnemy*)> lifebarDetach;
  // Every pooled life bar hidden (the stage flow's clean-up).
  static inline std::function<void()> detachAllLifebars;
  // A floating text of the damage-text pool at a world position.
  static inline std::function<void(engine::Vector3, const std::string&, engine::Color)> damageText;
  // The crosshair: shown or hidden, moved to a (bent) world position, back to the gun look.
  static inline std::function<void(bool)> crosshairToggle;
  static inline std::function<void(engine::Vector3)> crosshairPlace;
  static inline std::function<void()> crosshairGun;
  // The stage-clear banner; whether the menu's root is shown (the banner then stays hidden).
  static inline std::function<void()> stageClear;
  static inline std::function<bool()> mainMenuActive;
  // The boss intro card when a boss stage becomes active; the stage-clear and perfect banners
  // hidden (run start and resume); the XP bar's run level (0 at run start).
  static inline std::function<void()> bossIntro;
  static inline std::function<void()> hideStageBanners;
  static inline std::function<void(int)> xpBarLevel;

  // The drop manager: the size of one XP drop, and the drops of a kill at a position with a delay.
  static inline std::function<float()> dropXPValue;
  static inline std::function<void(int, engine::Vector3, float)> dropXp;
  static inline std::function<void(engine::Vector3, float)> dropBlueprint;
  static inline std::function<void(engine::Vector3, float)> dropItem;
  static inline std::function<void(engine::Vector3, float, bool)> dropHeart;
  // The stage-marker pool: a ground marker at a nuke's target, bound to the falling bullet.
  static inline std::function<void(engine::Vector3, Bullet*, float)> nukeMarker;

  // The run popups: the revive popup and the results popup ("ReachedStage").
  static inline std::function<void()> showRevive;
  static inline std::function<void()> showReachedStage;
  // The profile session's "gameOver" call.
  static inline std::function<void()> gameOverCall;

  // The run flow, for the popups and the debug panel: back to the menu, a run started (true: the
  // saved one resumed), the previous or next stage (forced), every live enemy killed.
  static inline std::function<void()> backToMenu;
  static inline std::function<void(bool)> startGame;
  static inline std::function<void(bool)> prevStage;
  static inline std::function<void(bool)> nextStage;
  static inline std::function<void()> killAll;

  // The stats when the abilities manager exists, else null.
  static const AbilityStats* Stats() { return abilityStats ? abilityStats() : nullptr; }
  static float BouncePenalty() { return bouncePenalty ? bouncePenalty() : 0.f; }
  static float PiercePenalty() { return piercePenalty ? piercePenalty() : 0.f; }
  static int EnemiesAlive() { return enemiesAlive ? enemiesAlive() : 0; }
  static void StageExitRefresh() {
    if (stageExitRefresh) stageExitRefresh();
  }

  // Clears every hook (tests).
  static void Reset();
};
