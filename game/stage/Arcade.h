#pragma once

#include "engine/core/Object.h"
#include "game/actors/IDestructible.h"
#include "game/actors/VfxPools.h"
#include "game/foundation/PoolItem.h"

// The arcade room's trigger; it only reports what enters it.
class Arcade : public PoolItem, public IArcade {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

// The scene's pool of them, with its static Instance.
class ArcadePool : public VfxPool<ArcadePool> {};
