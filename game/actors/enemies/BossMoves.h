#pragma once

#include <limits>

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}
class Enemy;

// What the boss kinds share: the body contact, the delayed death, the diagonal headings and the
// bounce off walls, with the stage's limits as the last wall.
struct BossMoves {
  static constexpr float kContactInterval = 0.5f;
  static constexpr float kProbeLength = 2.f;
  static constexpr float kNeverHit = std::numeric_limits<float>::lowest();

  // The data's melee damage to the mech when `other` belongs to it and the last contact hit lies
  // kContactInterval or more back; true when it hurt.
  static bool ContactHit(const Enemy& boss, engine::Collider& other, float& lastHitTime);
  // The body stays for its death clip while the boss leaves the living list and pays its loot.
  static void DelayedDeath(Enemy& boss);

  // Yaw 45, -45, 135, -135 degrees in turn, by the kind's own counter.
  static void SetDiagonalHeading(Enemy& boss, int& counter);
  // f mirrored in the surface of normal n.
  static engine::Vector3 Mirror(engine::Vector3 f, engine::Vector3 n);
  // Mirrors the heading in the wall the probe ray along it finds. When the ray misses a wall
  // that was touched at a glance, the wall's nearest point gives the normal instead.
  static void RotateOnCollision(Enemy& boss, const engine::Collider& touched);
  // Turns the heading back in while it points out through a limit of the active stage.
  static void KeepInside(Enemy& boss, float margin);
};
