#pragma once

#include "engine/core/Behaviour.h"

// Destroys its object `ttl` seconds of game time after it was last enabled.
class DelayedDestroy : public engine::Behaviour {
 public:
  float ttl = 6.5f;

  float timer() const { return timer_; }

  void OnEnable() override;
  void Update() override;

 private:
  float timer_ = 0.f;
};
