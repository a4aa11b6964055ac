#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/PoolItem.h"

class Shooter;

// A bomber's timed mine: its teller speeds up and its hum rises until it bursts into fire blasts
// evenly spread around it.
class SuperMine : public PoolItem {
 public:
  static constexpr float kHideIndicatorsAt = 0.3f;
  static constexpr float kBlastHeight = 0.5f;

  engine::Ref<engine::ParticleSystem> teller;
  float tellerMaxSimulationSpeed = 20.f;
  std::vector<engine::Ref<engine::GameObject>> indicators;
  engine::Ref<engine::AudioSource> audioSrc;
  engine::Vector2 pitchRange{1.f, 5.f};
  engine::Vector2 volumeRange{0.f, 1.f};
  float startRotation = 0.f;
  int blastCount = 4;
  float time = 0.f;
  engine::Ref<Shooter> shooter;
  float angleDelta = 90.f;
  float timeToExplode = 10.f;
  bool showingIndicators = false;

  // Arms the mine for its owner: the fuse and the number of blasts. No blasts (logged) for a
  // count of 0 or less; a fuse of 0 or less goes off on the next frame.
  void Setup(Shooter* owner, float fuseSeconds, int blasts);

  void OnEnable() override;
  void Update() override;

 private:
  void Explode();
  float Progress() const;
};
