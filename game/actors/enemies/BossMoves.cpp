/*
 * Gives the bosses contact damage, death and heading changes as helpers that act on the Enemy
 * passed in. What must outlast a call, the last hit time and the heading counter, stays with the
 * caller and comes in by reference.
 */
#include "game/actors/enemies/BossMoves.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/actors/IPlayer.h"
#include "game/actors/enemies/Enemy.h"
#include "game/data/Const.h"

namespace {

using engine::Vector3;

// Flattening keeps the boss upright; a vector with no horizontal part leaves the heading as it
// was.
void Face(Enemy& boss, Vector3 f) {
  f.y = 0.f;
  f = f.normalized();
  if (f != Vector3::zero()) boss.transform().set_rotation(engine::Quaternion::LookRotation(f));
}

}  // namespace

bool BossMoves::ContactHit(const Enemy& boss, engine::Collider& other, float& lastHitTime) {
  IPlayer* mech = other.GetComponentInParent<IPlayer>();
  // With kNeverHit the sum stays hugely negative, so a first touch passes.
  if (!mech || lastHitTime + kContactInterval > engine::Time::time) return false;
  mech->DoDamage(boss.enemyData().meleeDamage, DamageType::Melee);
  lastHitTime = engine::Time::time;
  return true;
}

void BossMoves::DelayedDeath(Enemy& boss) {
  if (boss.isDead()) return;
  boss.Unfreeze();
  boss.forceDeath = false;
  boss.usePathFinding = false;
  boss.set_hp(0);
  if (boss.weapon) boss.weapon->firing = false;
  if (boss.animator) boss.animator->SetTrigger("death");
  boss.MarkDead(true, true);
}

void BossMoves::SetDiagonalHeading(Enemy& boss, int& counter) {
  static constexpr float kYaws[] = {45.f, -45.f, 135.f, -135.f};
  // A counter of 6 gives index 2, yaw 135. It must not be negative, since % keeps the sign.
  boss.transform().set_rotation(engine::Quaternion::Euler(0.f, kYaws[counter % 4], 0.f));
  ++counter;
}

// n must have length 1. For f (0.6, 0, 0.8) and n (0, 0, -1) the dot product is 0.8, and the
// result is (0.6, 0, -0.8).
Vector3 BossMoves::Mirror(Vector3 f, Vector3 n) { return (f + n * (2.f * Vector3::Dot(n, -f))).normalized(); }

void BossMoves::RotateOnCollision(Enemy& boss, const engine::Collider& touched) {
  const Vector3 pos = boss.transform().position();
  const Vector3 f = boss.transform().forward();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(pos, f, hit, kProbeLength, Const::MASK_OBSTACLE)) {
    Face(boss, Mirror(f, hit.normal));
    return;
  }
  // A glancing touch (a corner, a wall met almost side-on) that the ray passes by: turn away from
  // the wall's nearest point, or the boss would walk on into it.
  if (((1 << touched.gameObject().layer()) & Const::MASK_OBSTACLE) == 0) return;
  Vector3 n = pos - touched.bounds().ClosestPoint(pos);
  n.y = 0.f;
  n = n.normalized();
  // A boss already heading away is left alone, as mirroring would send it back into the wall.
  if (n != Vector3::zero() && Vector3::Dot(f, n) < 0.f) Face(boss, Mirror(f, n));
}

void BossMoves::KeepInside(Enemy& boss, float margin) {
  Vector3 f = boss.transform().forward();
  const Vector3 inward = boss.InwardAtLimits(margin, f);
  if (inward == Vector3::zero()) return;
  // Just an outward component is flipped, so a boss still near the limit but heading in is not
  // turned out again; in a corner both may flip.
  if (inward.x != 0.f && f.x * inward.x < 0.f) f.x = -f.x;
  if (inward.z != 0.f && f.z * inward.z < 0.f) f.z = -f.z;
  Face(boss, f);
}
