#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

class IEnemy;

// The flamer's flame as a hit test: each frame, a line at hip height from the nozzle to the
// farthest live particle; the first touch of the mech in a burst hurts it, once.
class ParticleCollider : public engine::Behaviour {
 public:
  static constexpr int kMaxParticles = 128;
  static constexpr float kTestHeight = 0.5f;

  engine::Ref<engine::ParticleSystem> ps;
  std::array<engine::ParticleSystem::Particle, kMaxParticles> particles{};
  bool canHit = true;
  IEnemy* enemy = nullptr;  // the flamer, found among the parents at each enable

  void Play();
  void Stop();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Vector3 FarthestParticle(int count) const;
};
