/*
 * Slides the blade along its local x axis between two ends derived from width. SetWidth also
 * stretches the rail, so both keep the same length.
 */
#include "game/stage/Saw.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Saw::SetWidth(float w) {
  width = w;
  if (railGO) railGO->transform().set_localScale({w, 1.f, 1.f});
}

void Saw::Update() {
  if (!sawGO || !obstacleData) return;
  // The ends are the centres of the outer tiles: width 5 gives -2 to 2, and width 1 holds the
  // blade at 0.
  const float half = (width - 1.f) * 0.5f;
  const float step = obstacleData->speed * engine::Time::deltaTime;
  engine::Vector3 p = sawGO->transform().localPosition();
  if (dirRight) {
    p.x += step;
    if (p.x >= half) {
      // Clamped, so a long frame cannot carry the blade past the rail.
      p.x = half;
      dirRight = false;
    }
  } else {
    p.x -= step;
    if (p.x <= -half) {
      p.x = -half;
      dirRight = true;
    }
  }
  sawGO->transform().set_localPosition(p);
}

void Saw::OnTriggerEnter(engine::Collider& other) {
  if (OnPlayerLayer(other)) HurtPlayer();
}
