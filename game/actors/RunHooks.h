#pragma once

#include <functional>

#include "game/data/AbilityStats.h"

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

  // The XP bar: redraw after a change of the run's xp, restore from a resumed run, show or hide.
  static inline std::function<void()> xpBarUpdate;
  static inline std::function<void()> xpBarRestore;
  static inline std::function<void(bool)> xpBarToggle;
  // The token counter's value.
  static inline std::function<void(int)> tokensCollected;
  // The boss life bar and the mech's life bar: bind to an actor, or unbind with null.
  static inline std::function<void(IEnemy*)> bossLifebar;
  static inline std::function<void(IPlayer*)> playerLifebar;

  // The run popups' results popup ("ReachedStage").
  static inline std::function<void()> showReachedStage;
  // The profile session's "gameOver" call.
  static inline std::function<void()> gameOverCall;

  // The stats when the abilities manager exists, else null.
  static const AbilityStats* Stats() { return abilityStats ? abilityStats() : nullptr; }
  static float BouncePenalty() { return bouncePenalty ? bouncePenalty() : 0.f; }
  static float PiercePenalty() { return piercePenalty ? piercePenalty() : 0.f; }

  // Clears every hook (tests).
  static void Reset();
};
