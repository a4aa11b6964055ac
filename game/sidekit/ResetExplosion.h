#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

// A demonstration loop: plays the particle system of the scene object "Explosion" again every
// two seconds.
class ResetExplosion : public engine::Behaviour {
 public:
  static constexpr float kPeriod = 2.f;

  engine::Ref<engine::ParticleSystem> Explosion;
  float TimeElapsed = 0.f;

  void Start() override;
  void Update() override;
};
