/*
 * Plays the explosion sound and shows a pooled blast.
 */
#include "game/actors/VfxPools.h"

#include "engine/core/Transform.h"
#include "game/foundation/SoundFxManager.h"

void VfxGrenadePool::ShowImpactVfx(engine::Vector3 pos, engine::Quaternion rot, float radius) {
  if (SoundFxManager* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::GrenadeExplode);
  // Items are reused, so the scale is written on each showing; a radius of 2.5 gives a scale of
  // 2.5.
  if (PoolItem* blast = OnShowPoolItem(pos, rot)) blast->transform().set_localScale({radius, radius, radius});
}
