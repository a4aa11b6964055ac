/*
 * Applies settings and the firing switch to each gun in the list, skipping empty slots.
 */
#include "game/actors/enemies/GunBank.h"

#include "engine/core/RoutineWaits.h"
#include "game/data/EnemyData.h"

void GunBank::ShootForward() {
  for (auto& gun : weapons)
    if (gun) gun->shootForward = true;
}

void GunBank::Setup(const EnemyData& d) {
  for (auto& gun : weapons) {
    if (!gun) continue;
    gun->bulletCount = d.bulletCount;
    gun->bulletSpread = d.bulletSpread;
    gun->bulletType = d.bulletType;
    gun->randomSpread = d.randomSpread;
    // Shots per second become seconds between shots, 4 giving 0.25; a rate not above zero keeps
    // the gun's own delay.
    if (d.firerate > 0.f) gun->shootDelay = 1.f / d.firerate;
  }
}

void GunBank::EnableFiring(engine::Behaviour& owner) {
  DisableFiring(owner);
  owner.StartRoutine("EnableFiring", Stagger());
}

void GunBank::DisableFiring(engine::Behaviour& owner) {
  owner.StopRoutine("EnableFiring");
  for (auto& gun : weapons)
    if (gun) gun->firing = false;
}

engine::Routine GunBank::Stagger() {
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    // The first gun comes on without a wait, the third after 0.2 s; an empty slot still takes its
    // 0.1 s.
    if (i > 0) co_await engine::WaitForSeconds{kStagger};
    if (weapons[i]) weapons[i]->firing = true;
  }
}
