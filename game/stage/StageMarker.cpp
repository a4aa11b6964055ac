#include "game/stage/StageMarker.h"

#include "engine/core/Transform.h"

void StageMarker::SetupItem(PoolItem* tracked, float radius) {
  item = tracked;
  transform().set_localScale(engine::Vector3::one() * 2.f * radius);
}

void StageMarker::Update() {
  if (item && !item->active()) set_active(false);
}
