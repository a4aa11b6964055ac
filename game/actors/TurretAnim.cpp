/*
 * Moves the turret along a recoil curve when the weapon on the same object runs its shot callback.
 * Awake() stores the rest position and hooks in.
 */
#include "game/actors/TurretAnim.h"

#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "game/actors/Weapon.h"

namespace {
constexpr const char* kRecoil = "Recoil";
}

void TurretAnim::Awake() {
  if (turret) originPosition = turret->localPosition();
  Weapon* weapon = GetComponent<Weapon>();
  if (!weapon) return;
  engine::Ref<TurretAnim> self(this);
  // The earlier callback is kept and runs first; the Ref is tested in case this component has
  // gone.
  weapon->OnShootCallback = [previous = weapon->OnShootCallback, self] {
    if (previous) previous();
    if (self) self->Animate();
  };
}

void TurretAnim::Animate() {
  if (!useAnimation || !turret || !isActiveAndEnabled()) return;
  // A shot during a recoil restarts the curve.
  StopRoutine(kRecoil);
  StartRoutine(kRecoil, Recoil());
}

engine::Routine TurretAnim::Recoil() {
  const engine::Vector3 target = originPosition + backVector * animationDistance;
  // A time of 0 skips the loop, and so the division.
  for (float p = 0.f; p < animationTime;) {
    p += engine::Time::deltaTime;
    // Time advances first: 0.04 s frames over 0.1 s evaluate at 0.4, 0.8 and 1.2. The turret stays
    // where the last value puts it.
    turret->set_localPosition(engine::Vector3::LerpUnclamped(originPosition, target, shootCurve.Evaluate(p / animationTime)));
    co_await engine::NextFrame{};
  }
}
