/*
 * Turns the live particles into at most one damage call for each time canHit is armed. Play() arms
 * it; Stop() or the first linecast hit clears it. Update() draws its line to the point
 * FarthestParticle() returns and takes the damage amount from the enemy stored in OnEnable().
 */
#include "game/actors/ParticleCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/actors/IEnemy.h"
#include "game/actors/IPlayer.h"
#include "game/data/Const.h"

void ParticleCollider::Awake() {
  if (!ps) ps = GetComponent<engine::ParticleSystem>();
}

void ParticleCollider::OnEnable() { enemy = GetComponentInParent<IEnemy>(); }

void ParticleCollider::Play() {
  canHit = true;
  if (ps) ps->Play();
}

void ParticleCollider::Stop() {
  canHit = false;
  if (ps) ps->Stop();
}

engine::Vector3 ParticleCollider::FarthestParticle(int count) const {
  // Particles simulated in local space must be converted before they can be compared with the
  // world-space origin.
  const bool local = ps->main().simulationSpace == engine::ParticleSystemSimulationSpace::Local;
  const engine::Vector3 origin = transform().position();
  engine::Vector3 farthest = origin;
  // Starting below zero lets a particle exactly at the origin, with squared distance 0, still
  // count.
  float best = -1.f;
  for (int i = 0; i < count; ++i) {
    const engine::Vector3 p = particles[static_cast<std::size_t>(i)].position;
    const engine::Vector3 world = local ? ps->transform().TransformPoint(p) : p;
    const float d = (world - origin).sqrMagnitude();
    if (d > best) {
      best = d;
      farthest = world;
    }
  }
  return farthest;
}

void ParticleCollider::Update() {
  if (!canHit || !ps) return;
  const int count = ps->GetParticles(particles);
  if (count <= 0) return;
  const engine::Vector3 far = FarthestParticle(count);
  const engine::Vector3 pos = transform().position();
  engine::RaycastHit hit;
  // Both ends share one height, so the flame's rise or fall doesn't matter, only its reach over
  // the ground.
  if (!engine::Physics::Linecast({pos.x, kTestHeight, pos.z}, {far.x, kTestHeight, far.z}, hit, Const::MASK_PLAYER))
    return;
  // The burst is spent here, even if the collider struck has no IPlayer above it.
  canHit = false;
  auto* mech = hit.collider ? hit.collider->GetComponentInParent<IPlayer>() : nullptr;
  if (mech && enemy) mech->DoDamage(enemy->GetDamage(BulletType::FlameHitBox), DamageType::Projectile);
}
