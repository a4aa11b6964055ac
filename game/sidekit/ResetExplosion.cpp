/*
 * Finds the particle system once in Start and replays it from a timer in Update; if none was
 * found, the timer just runs on.
 */
#include "game/sidekit/ResetExplosion.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void ResetExplosion::Start() {
  engine::GameObject* explosion = engine::GameObject::Find("Explosion");
  Explosion = explosion ? explosion->GetComponent<engine::ParticleSystem>() : nullptr;
  if (!Explosion) engine::Debug::LogWarning("ResetExplosion on '" + name() + "': no \"Explosion\" particle system");
}

void ResetExplosion::Update() {
  TimeElapsed += engine::Time::deltaTime;
  if (TimeElapsed <= kPeriod) return;
  // The excess over kPeriod is dropped, so intervals run slightly long.
  TimeElapsed = 0.f;
  if (Explosion) Explosion->Play();
}
