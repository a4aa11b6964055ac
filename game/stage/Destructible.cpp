/*
 * Counts hits down from the hp that Activate loads. Each surviving hit restarts the Hit routine,
 * which flashes, shakes and then shows the damage state; the last one hides the block, shows a
 * blast and calls Burst. Subclasses change the look and the outcome through the virtual hooks.
 */
#include "game/stage/Destructible.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/VfxPools.h"
#include "game/foundation/SoundFxManager.h"

void Destructible::OnEnable() {
  originPosition = transform().localPosition();
  if (mainRenderer && !states.empty()) mainRenderer->set_sharedMaterial(states.front());
}

void Destructible::Activate() {
  if (obstacleData) hp = maxHp = obstacleData->hp;
}

void Destructible::DoDamage() {
  --hp;
  if (SoundFxManager* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::ImpactMelee);
  if (hp > 0) {
    // Two shakes at once would both move the block, so the running one is stopped first.
    StopAllRoutines();
    StartRoutine(Hit());
    return;
  }
  StopAllRoutines();
  // The stopped shake may have left an offset. It is undone before the blast reads the position,
  // and before a later OnEnable could record it as the new origin.
  transform().set_localPosition(originPosition);
  set_active(false);
  if (VfxGrenadePool* blasts = VfxGrenadePool::Instance())
    blasts->ShowImpactVfx(transform().position(), engine::Quaternion::identity(), 1.f);
  Burst();
}

std::shared_ptr<engine::Material> Destructible::StateMaterial() const {
  if (states.empty()) return nullptr;
  // With maxHp 3 and three states, hp 2 gives index 1 and hp 1 gives index 2; with only two
  // states, both give 1.
  const int index = std::clamp(maxHp - hp, 0, static_cast<int>(states.size()) - 1);
  return states[static_cast<std::size_t>(index)];
}

void Destructible::ShowHitStart() {
  if (mainRenderer && damageFXMaterial) mainRenderer->set_sharedMaterial(damageFXMaterial);
}

void Destructible::ShowHitEnd() {
  if (mainRenderer && !states.empty()) mainRenderer->set_sharedMaterial(StateMaterial());
}

void Destructible::Burst() {}

engine::Routine Destructible::Hit() {
  ShowHitStart();
  for (float t = 0.f; t < kShakeTime; t += engine::Time::deltaTime) {
    // Random steps add up from frame to frame, so the exact origin is restored after the loop.
    transform().set_localPosition(transform().localPosition() +
                                  engine::Random::onUnitSphere() * engine::Time::deltaTime * kShakeSpeed);
    co_await engine::NextFrame{};
  }
  transform().set_localPosition(originPosition);
  ShowHitEnd();
}
