/*
 * Counts a fuse down in Update, driving particle speed, volume and pitch from the share of it that
 * has elapsed, then fires a ring of bullets and deactivates the object. Setup fixes the blast
 * angles once for both the indicators and Explode, so the bullets leave where the indicators
 * pointed. Setup has to follow OnEnable, whose fixed 10 seconds would otherwise replace the fuse.
 */
#include "game/stage/SuperMine.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Shooter.h"
#include "game/actors/VfxPools.h"

void SuperMine::OnEnable() {
  time = 10.f;
  if (audioSrc && !audioSrc->isPlaying()) audioSrc->Play();
}

void SuperMine::Setup(Shooter* owner, float fuseSeconds, int blasts) {
  shooter = owner;
  time = timeToExplode = fuseSeconds;
  blastCount = std::max(blasts, 0);
  if (blastCount == 0) engine::Debug::LogError("SuperMine: armed with " + std::to_string(blasts) + " blasts; it fires none");
  angleDelta = blastCount > 0 ? 360.f / static_cast<float>(blastCount) : 0.f;
  // Half of the draws turn the ring by half a step: 4 blasts go to 0, 90, 180 and 270 degrees, or
  // to 45, 135, 225 and 315.
  startRotation = engine::Random::value() > 0.5f ? 0.f : angleDelta * 0.5f;
  for (std::size_t i = 0; i < indicators.size(); ++i) {
    if (!indicators[i]) continue;
    const bool shown = static_cast<int>(i) < blastCount;
    if (shown) indicators[i]->transform().set_localRotation(engine::Quaternion::Euler(0.f, startRotation + i * angleDelta, 0.f));
    indicators[i]->SetActive(shown);
  }
  showingIndicators = true;
}

float SuperMine::Progress() const {
  // A fuse of zero or less counts as fully elapsed, which also avoids dividing by zero.
  if (timeToExplode <= 0.f) return 1.f;
  return std::clamp((timeToExplode - time) / timeToExplode, 0.f, 1.f);
}

void SuperMine::Update() {
  time -= engine::Time::deltaTime;
  const float progress = Progress();
  if (teller) teller->main().simulationSpeed = engine::Mathf::Lerp(1.f, tellerMaxSimulationSpeed, progress);
  // Returning here while timeScale is 0 also holds back the explosion check below.
  if (engine::Time::timeScale == 0.f) {
    if (audioSrc) audioSrc->set_volume(0.f);
    return;
  }
  if (audioSrc) {
    audioSrc->set_volume(engine::Mathf::Lerp(volumeRange.x, volumeRange.y, progress));
    audioSrc->set_pitch(engine::Mathf::Lerp(pitchRange.x, pitchRange.y, progress));
  }
  if (time < kHideIndicatorsAt && showingIndicators) {
    showingIndicators = false;
    for (const auto& indicator : indicators)
      if (indicator) indicator->SetActive(false);
  }
  if (time < 0.f) Explode();
}

void SuperMine::Explode() {
  const engine::Vector3 at = transform().position() + engine::Vector3::up() * kBlastHeight;
  if (BallisticManager* bullets = BallisticManager::Instance())
    for (int i = 0; i < blastCount; ++i)
      bullets->OnShoot(BulletType::Fireblast, shooter.get(), at, engine::Quaternion::Euler(0.f, startRotation + i * angleDelta, 0.f));
  if (VfxGrenadePool* blasts = VfxGrenadePool::Instance()) blasts->ShowImpactVfx(at, engine::Quaternion::identity(), 1.f);
  set_active(false);
}
