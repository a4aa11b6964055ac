/*
 * Moves one shared particle system to each ejection point and emits there, doing nothing while ps
 * is unset.
 */
#include "game/actors/VfxBulletCases.h"

#include "engine/core/Transform.h"

void VfxBulletCases::Awake() {
  instance_ = this;
  if (!ps) ps = GetComponent<engine::ParticleSystem>();
}

void VfxBulletCases::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void VfxBulletCases::EmitBulletCase(engine::Vector3 pos) {
  if (!ps) return;
  ps->transform().set_position(pos);
  ps->Emit(1);
}
