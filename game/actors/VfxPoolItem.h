#pragma once

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/PoolItem.h"

// A pooled effect: it plays its particles each time it is shown and hides itself `lifetime`
// seconds of game time later.
class VfxPoolItem : public PoolItem {
 public:
  float lifetime = 0.5f;
  engine::Ref<engine::ParticleSystem> particles;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
