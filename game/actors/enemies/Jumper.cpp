/*
 * Alternates waiting and leaping on one timer. Entering a jump fixes its duration, start and
 * landing point, and each frame then places the body from those values, so the mech's later moves
 * do not bend the leap. A jump without a landing point falls back to another idle spell.
 */
#include "game/actors/enemies/Jumper.h"

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "game/actors/Game.h"
#include "game/actors/enemies/EnemyMoves.h"
#include "game/foundation/Utils.h"

void Jumper::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  state = JumperState::None;
  SetState(JumperState::Idle);
}

void Jumper::Activate() {
  Enemy::Activate();
  SetState(JumperState::Idle);
  // The first wait is cut to a random part of the drawn spell.
  timer = engine::Random::Range(0.f, timer);
}

void Jumper::SetState(JumperState newState) {
  if (!EnemyMoves::InSession() || isDead()) return;
  state = newState;
  const EnemyData& d = enemyData();
  if (newState == JumperState::Idle) {
    timer = EnemyMoves::Draw(d.idleDurationTime);
    return;
  }
  if (newState != JumperState::Jumping) return;
  timer = jumpTime = EnemyMoves::Draw(d.attackDurationRange);
  const engine::Vector3 p = transform().position();
  // Both ends lie at height 0, since UpdateEnemy adds the arc on top; ChooseTarget also measures
  // from startPosition, so it must be set first.
  startPosition = {p.x, 0.f, p.z};
  engine::Vector3 target;
  if (!ChooseTarget(GetDistToPlayer(), target)) {
    SetState(JumperState::Idle);
    return;
  }
  targetPosition = {target.x, 0.f, target.z};
  const engine::Vector3 facing = (targetPosition - startPosition).normalized();
  if (facing != engine::Vector3::zero()) transform().set_rotation(engine::Quaternion::LookRotation(facing));
}

bool Jumper::ChooseTarget(float dist, engine::Vector3& target) const {
  const float reach = enemyData().attackDistance;
  const Game* game = Game::Instance();
  // With a reach of 10 the mech is the target between 6 and 10 units away; nearer or farther, the
  // landing is random.
  if (dist > 0.6f * reach && dist < reach && game && game->playerTransform()) {
    target = game->playerTransform()->position();
    return true;
  }
  for (int i = 0; i < kLandingTries; ++i) {
    engine::Vector3 dir = engine::Random::onUnitSphere();
    dir.y = 0.f;
    engine::Vector3 point = startPosition + dir.normalized() * reach;
    Utils::ClampLimits(point);
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(point, hit, 0.2f, 1)) {
      target = hit.position;
      return true;
    }
  }
  return false;
}

float Jumper::JumpProgress() const { return jumpTime > 0.f ? (jumpTime - timer) / jumpTime : 1.f; }

void Jumper::UpdateEnemy() {
  jumping = false;
  if (state == JumperState::Jumping) {
    // Counting down first lets the last frame reach progress 1, so with the default curve the body
    // is on the target before the state changes.
    const bool landed = EnemyMoves::CountDown(*this);
    const float t = engine::Mathf::Clamp01(jumpCurve.Evaluate(JumpProgress()));
    engine::Vector3 p = engine::Vector3::Lerp(startPosition, targetPosition, t);
    // A parabola that is 0 at both ends: halfway, 4 * 3 * 0.5 * 0.5 gives the full height of 3.
    p.y += 4.f * kJumpHeight * t * (1.f - t);
    transform().set_position(p);
    if (landed) SetState(JumperState::Idle);
    else jumping = true;
  } else if (state == JumperState::Idle && EnemyMoves::CountDown(*this)) {
    SetState(JumperState::Jumping);
  }
  if (animator) animator->SetBool("jumping", jumping);
}

void Jumper::OnTriggerEnter(engine::Collider& other) {
  Enemy::OnTriggerEnter(other);
  EnemyMoves::HurtOnContact(*this, other);
}

void Jumper::OnDeath() { EnemyMoves::Die(*this); }
