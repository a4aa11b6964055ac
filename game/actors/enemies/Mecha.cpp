/*
 * Runs a boss whose cycle is driven partly by clocks and partly by animation events. A short idle
 * leads to strafing, where nukeTime and dashTime are compared with the game time; when the dash is
 * due, the guns stop and the boss waits for OnEndRollerTransform before it moves. After the dash
 * it stays in Running until OnEndSpiderTransform brings the strafe back with newly drawn clocks.
 */
#include "game/actors/enemies/Mecha.h"

#include <limits>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/actors/Game.h"
#include "game/actors/IBulletWall.h"
#include "game/stage/StageManager.h"

namespace {
constexpr float kNever = std::numeric_limits<float>::infinity();
}

void Mecha::Awake() {
  Enemy::Awake();
  guns.ShootForward();
  isBoss = true;
  RegisterMethod("OnEndRollerTransform", [this] { OnEndRollerTransform(); });
  RegisterMethod("OnEndSpiderTransform", [this] { OnEndSpiderTransform(); });
}

void Mecha::Setup(std::shared_ptr<const EnemyData> d) {
  Enemy::Setup(d);
  if (d) guns.Setup(*d);
}

void Mecha::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  // Set directly as well, since SetState returns early without a game.
  state = MechaState::None;
  SetState(MechaState::None);
  transform().set_rotation(engine::Quaternion::LookRotation(engine::Vector3::back()));
}

void Mecha::Activate() {
  Enemy::Activate();
  SetState(MechaState::Idle);
  // SetState draws no timer for Idle, so the wait is set here.
  timer = kActivationIdle;
}

float Mecha::NextTime(engine::Vector2 range) {
  const float spell = engine::Random::Range(range.x, range.y);
  // Infinity is never below the current time, so such a range means no salvo at all.
  return spell > 0.f ? engine::Time::time + spell : kNever;
}

void Mecha::SetState(MechaState next) {
  if (!Game::Instance() || isDead()) return;
  state = next;
  switch (next) {
    case MechaState::None:
    case MechaState::Idle:
      moveDirection = 0;
      DisableFiring();
      break;
    case MechaState::Shooting:
      moveDirection = engine::Random::value() > 0.5f ? 1 : -1;
      nukeTime = NextTime(enemyData().attackDurationRange);
      // A dash time not above zero dashes at once: no division, no flood.
      dashTime = engine::Time::time + engine::Random::Range(enemyData().idleDurationTime.x, enemyData().idleDurationTime.y);
      EnableFiring();
      break;
    case MechaState::Running:
      DisableFiring();
      // Cleared on entry so that the event of an earlier dash cannot start this one before its own
      // clip has ended.
      canRun = false;
      moveDirection = 0;
      dashStartPosition = transform().position();
      dashEndPosition = DashEnd();
      timer = 0.f;
      break;
  }
}

engine::Vector3 Mecha::DashEnd() const {
  engine::Vector3 end = transform().position();
  StageManager* stages = StageManager::Instance();
  // Only z changes, to one unit past the stage's start; without an active stage the dash ends
  // where it began.
  if (const Stage* stage = stages ? stages->ActiveStage() : nullptr) end.z = stage->startPosition.z + 1.f;
  return end;
}

void Mecha::EnableFiring() { guns.EnableFiring(*this); }

void Mecha::DisableFiring() { guns.DisableFiring(*this); }

void Mecha::UpdateEnemy() {
  running = false;
  switch (state) {
    case MechaState::Idle:
      moveDirection = 0;
      timer -= engine::Time::deltaTime;
      if (timer <= 0.f) SetState(MechaState::Shooting);
      break;
    case MechaState::Shooting: Strafe(); break;
    case MechaState::Running: Dash(); break;
    case MechaState::None: break;
  }
  if (!animator) return;
  animator->SetBool("running", running);
  animator->SetInteger("move_direction", -moveDirection);
}

void Mecha::Strafe() {
  const float now = engine::Time::time;
  // A strafe that starts against a wall it already touches gets no contact to turn it: the
  // corridor's edges turn it as well.
  const engine::Vector3 side = engine::Vector3::right() * static_cast<float>(moveDirection);
  // Moving right is 1, so an inward push of x = -1 gives -1 and turns the boss left; a push along
  // its way is positive and changes nothing.
  if (InwardAtLimits(margin, side).x * static_cast<float>(moveDirection) < 0.f) moveDirection = -moveDirection;
  transform().set_position(transform().position() + engine::Vector3::right() * (enemyData().speed * static_cast<float>(moveDirection) * engine::Time::deltaTime));
  if (nukeTime < now) {
    DeployNukeRandomTarget(true);
    nukeTime = NextTime(enemyData().attackDurationRange);
  }
  if (dashTime < now) SetState(MechaState::Running);
}

void Mecha::Dash() {
  // True already while the boss waits for the event, so the animator gets its cue before the body
  // moves.
  running = timer < dashDuration;
  if (!canRun || timer >= dashDuration) return;
  timer += engine::Time::deltaTime;
  const float progress = timer / dashDuration;  // dashDuration > 0 here: timer starts at 0
  transform().set_position(engine::Vector3::Lerp(dashStartPosition, dashEndPosition, dashCurve.Evaluate(progress)));
}

void Mecha::OnDeath() {
  if (isDead()) return;
  DisableFiring();
  BossMoves::DelayedDeath(*this);
}

void Mecha::OnTriggerEnter(engine::Collider& other) {
  if (isDead()) return;
  Enemy::OnTriggerEnter(other);
  RotateOnCollision(other);
  BossMoves::ContactHit(*this, other, lastHitTime);
}

void Mecha::RotateOnCollision(engine::Collider& other) {
  const IBulletWall* wall = other.GetComponentInParent<IBulletWall>();
  if (state != MechaState::Shooting || !wall || wall->isStageExit() || moveDirection == 0) return;
  // A wall at x 5 with the boss at 3 sends it left; since positions are compared and no sign is
  // flipped, a second contact with the same wall keeps that direction.
  moveDirection = other.transform().position().x > transform().position().x ? -1 : 1;
}
