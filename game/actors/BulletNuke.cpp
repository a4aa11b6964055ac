/*
 * Sets a nuke off at a trigger contact, with at most one camera shake per flight.
 */
#include "game/actors/BulletNuke.h"

#include "game/actors/CameraShakeApply.h"

void BulletNuke::OnTriggerEnter(engine::Collider&) {
  if (exploded()) return;
  OnGrenadeExplode(nullptr);
  CameraShakeApply::ShakeCurrentCamera();
}
