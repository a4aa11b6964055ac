/*
 * Draws a turning sign at each enable, applies it every frame while data is set, and hurts the
 * player on entry.
 */
#include "game/stage/LaserObstacle.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void LaserObstacle::OnEnable() { direction = engine::Random::value() > 0.5f ? 1.f : -1.f; }

void LaserObstacle::Update() {
  if (!obstacleData) return;
  // At speed 90, a frame of 0.02 s turns the beam by 1.8 degrees.
  transform().Rotate({0.f, obstacleData->speed * engine::Time::deltaTime * direction, 0.f});
}

void LaserObstacle::OnTriggerEnter(engine::Collider& other) {
  if (OnPlayerLayer(other)) HurtPlayer();
}
