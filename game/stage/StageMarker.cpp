/*
 * Rings that mark landing spots: a hook set by the pool shows one and ties it to a nuke, and the
 * ring hides itself once that item is inactive.
 */
#include "game/stage/StageMarker.h"

#include "engine/core/Transform.h"
#include "game/actors/Bullet.h"
#include "game/actors/RunHooks.h"

void StageMarker::SetupItem(PoolItem* tracked, float radius) {
  item = tracked;
  // The scale is the diameter: radius 3 gives 6 on each axis.
  transform().set_localScale(engine::Vector3::one() * 2.f * radius);
}

void StageMarker::Update() {
  if (item && !item->active()) set_active(false);
}

void StageMarkersPool::Awake() {
  VfxPool<StageMarkersPool>::Awake();
  RunHooks::nukeMarker = [](engine::Vector3 at, Bullet* nuke, float radius) {
    StageMarkersPool* pool = Instance();
    PoolItem* shown = pool ? pool->OnShowPoolItem(at, engine::Quaternion::Euler(-90.f, 0.f, 0.f)) : nullptr;
    if (auto* marker = dynamic_cast<StageMarker*>(shown)) marker->SetupItem(nuke, radius);
  };
}

void StageMarkersPool::OnDestroy() {
  // A pool that is no longer the instance leaves the hook alone.
  if (Instance() == this) RunHooks::nukeMarker = nullptr;
  VfxPool<StageMarkersPool>::OnDestroy();
}
