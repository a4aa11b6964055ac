/*
 * Drives a sound from the distance to the mech and explodes on contact with the player. The
 * hasExploded flag ties the parts together: Explode sets it, Update then stays silent, further
 * contacts are ignored, and OnEnable clears it so the item can be shown again.
 */
#include "game/stage/Mine.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/actors/CameraShakeApply.h"
#include "game/actors/Game.h"
#include "game/actors/VfxPools.h"

void Mine::OnEnable() {
  hasExploded = false;
  if (!audioSrc) return;
  // Silent until Update has measured the distance.
  audioSrc->set_volume(0.f);
  if (!audioSrc->isPlaying()) audioSrc->Play();
}

void Mine::Update() {
  if (!audioSrc || !obstacleData) return;
  Game* game = Game::Instance();
  engine::Transform* mech = game ? game->playerTransform() : nullptr;
  if (hasExploded || engine::Time::timeScale == 0.f || !mech) {
    audioSrc->set_volume(0.f);
    return;
  }
  const float range = obstacleData->attackDistance;
  const float d = engine::Vector3::Distance(transform().position(), mech->position());
  if (d > range) {
    audioSrc->set_volume(0.f);
    return;
  }
  // Runs from 0 at the edge of the range to 1 at the mine: range 8 and distance 2 give 0.75, so
  // the default pitch becomes 4. A range of 0 counts as the edge, which avoids dividing by zero.
  const float t = 1.f - std::clamp(range > 0.f ? d / range : 1.f, 0.f, 1.f);
  audioSrc->set_volume(engine::Mathf::Lerp(volumeRange.x, volumeRange.y, t));
  audioSrc->set_pitch(engine::Mathf::Lerp(pitchRange.x, pitchRange.y, t));
}

void Mine::OnTriggerEnter(engine::Collider& other) {
  if (!hasExploded && IsPlayer(other)) Explode();
}

void Mine::Explode() {
  // Set first, so a contact that arrives during the calls below cannot explode the mine twice.
  hasExploded = true;
  set_active(false);
  if (VfxGrenadePool* blasts = VfxGrenadePool::Instance())
    blasts->ShowImpactVfx(transform().position(), engine::Quaternion::identity(), 1.f);
  HurtPlayer();
  CameraShakeApply::ShakeCurrentCamera();
}
