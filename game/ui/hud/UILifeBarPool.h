#pragma once

#include "engine/core/Object.h"
#include "game/ui/hud/UIPoolBase.h"

class Enemy;
class IEnemy;
class UILifeBar;

// The fixed pool of the enemies' life bars. While it lives it is the run's hooks that attach, detach and hide them.
class UILifeBarPool : public UIPoolBase {
 public:
  static UILifeBarPool* Instance() { return instance_.get(); }

  // A free bar bound to the enemy; null (logged) when none is free.
  UILifeBar* AttachLifeBar(Enemy& enemy);
  // Unbinds the bar and gives it back (nothing for null).
  void DetachLifeBar(UILifeBar* bar);
  // Hides every bar; the free list stays as it is.
  void DetachAll();
  // The bar bound to that enemy, or null.
  UILifeBar* Find(const IEnemy* enemy) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UILifeBarPool> instance_;
};
