#pragma once

#include "engine/core/Object.h"
#include "game/actors/VfxPools.h"
#include "game/foundation/PoolItem.h"

// A ground ring marking where a tracked item (a falling nuke) will land; it goes with the item.
class StageMarker : public PoolItem {
 public:
  engine::Ref<PoolItem> item;

  void SetupItem(PoolItem* tracked, float radius);
  void Update() override;
};

// The scene's pool of them, with its static Instance.
// The pool shows a ring for every nuke an enemy drops (RunHooks::nukeMarker) while it exists.
class StageMarkersPool : public VfxPool<StageMarkersPool> {
 public:
  void Awake() override;
  void OnDestroy() override;
};
