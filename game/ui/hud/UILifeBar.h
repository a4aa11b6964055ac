#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/hud/UIPoolItem.h"

class Enemy;
class IEnemy;
class IPlayer;
class Splitter;

// A life bar: the fill of the current hit points and a ghost segment that shows recent damage
// shrinking away in half a second of game time. A bar that is not static follows its enemy or
// player on the screen.
class UILifeBar : public UIPoolItem {
 public:
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Image> tmpFill;
  bool isStatic = false;
  float tmpFillStartPos = 1.5f;
  float maxHp = 1.f;
  engine::Ref<engine::RectTransform> rectTransform;

  float hp() const { return _hp; }
  // Stops the ghost; a loss on a shown bar with hit points left starts a ghost of the loss.
  void set_hp(float value);

  // Binds the bar to the enemy (its hit points) and shows it.
  void RegisterEnemy(Enemy& enemy);
  // Shows the splitting boss's fight: every piece's summed hit points, which `ShowSum` updates.
  void RegisterEnemy(Splitter& boss);
  void ShowSum(int hp, int max);
  // Binds the bar to the mech (its hit points); the bar's active flag stays.
  void RegisterPlayer(IPlayer& player);
  // Unbinds the enemy and hides the bar.
  void DeregisterEnemy();
  // Whether the bar is bound to that enemy.
  bool Shows(const IEnemy* enemy) const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void StopGhost();
  engine::Routine Ghost(float amount, float oldHp);
  void Follow(const engine::Transform& target);

  float _hp = 0.f;
  engine::Ref<Enemy> enemy_;
  engine::Ref<engine::Behaviour> player_;
  engine::Coroutine ghost_;
};
