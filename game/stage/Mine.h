#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/stage/DynamicObstacle.h"

// Hums louder and higher as the mech nears, explodes once on contact and disappears.
class Mine : public DynamicObstacle {
 public:
  engine::Ref<engine::AudioSource> audioSrc;
  engine::Vector2 pitchRange{1.f, 5.f};
  engine::Vector2 volumeRange{0.f, 1.f};
  bool hasExploded = false;

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Explode();
};
