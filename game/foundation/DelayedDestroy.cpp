/*
 * Enabling the object again restarts the full countdown, and the object goes on the first frame
 * that leaves the timer below zero.
 */
#include "game/foundation/DelayedDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void DelayedDestroy::OnEnable() {
  timer_ = ttl;
}

void DelayedDestroy::Update() {
  timer_ -= engine::Time::deltaTime;
  if (timer_ < 0.f) engine::Destroy(gameObject());
}
