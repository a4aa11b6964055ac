/*
 * Runs the boss as a timed state machine: Idle and Shooting turn toward the mech until timer runs
 * out, then NextEnemyState picks Shooting or Rolling at random. SetState prepares the timer and
 * the guns, and UpdateEnemy passes rolling and turnDirection to the animator. Rolling depends on
 * the animator in return: OnEndBallTransform lets the ball move, and UpdateEnemy never leaves
 * Rolling by itself, so OnEndSpiderTransform has to bring back Idle.
 */
#include "game/actors/enemies/BallMecha.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/actors/Game.h"

namespace {

using engine::Vector3;

engine::Transform* MechTransform() {
  Game* game = Game::Instance();
  return game ? game->playerTransform() : nullptr;
}

}  // namespace

void BallMecha::Awake() {
  Enemy::Awake();
  guns.ShootForward();
  if (!sphereCollider) sphereCollider = GetComponent<engine::SphereCollider>();
  isBoss = true;
  // The animator's clips call these by name, so the strings have to match the clips' events.
  RegisterMethod("OnEndBallTransform", [this] { OnEndBallTransform(); });
  RegisterMethod("OnEndSpiderTransform", [this] { OnEndSpiderTransform(); });
}

void BallMecha::Setup(std::shared_ptr<const EnemyData> d) {
  Enemy::Setup(d);
  if (d) guns.Setup(*d);
}

void BallMecha::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  // SetState returns early without a Game or while dead, so the state of the last showing is
  // cleared directly first.
  state = BallMechaState::None;
  SetState(BallMechaState::None);
  transform().set_rotation(engine::Quaternion::LookRotation(Vector3::back()));
}

void BallMecha::Activate() {
  Enemy::Activate();
  SetState(BallMechaState::Idle);
  // Has to follow SetState, which has just drawn a random idle time into timer.
  timer = kActivationIdle;
}

void BallMecha::SetState(BallMechaState next) {
  if (!Game::Instance() || isDead()) return;
  state = next;
  const EnemyData& d = enemyData();
  switch (next) {
    case BallMechaState::None: DisableFiring(); break;
    case BallMechaState::Idle:
      timer = engine::Random::Range(d.idleDurationTime.x, d.idleDurationTime.y);
      SetAnimatorSpeed(1.f);
      turnDirection = 0;
      // Roll turns the body without touching rot, so the turning in AnimatedLookAtPlayer needs a
      // fresh starting point.
      rot = transform().rotation();
      DisableFiring();
      break;
    case BallMechaState::Shooting:
      turnDirection = 0;
      recentCollision = false;
      SetAnimatorSpeed(1.f);
      timer = engine::Random::Range(d.attackDurationRange.x, d.attackDurationRange.y);
      EnableFiring();
      break;
    case BallMechaState::Rolling:
      recentCollision = false;
      DisableFiring();
      turnDirection = 0;
      SetAnimatorSpeed(1.f);
      // Holds the ball in place until OnEndBallTransform sets it.
      canRoll = false;
      timer = engine::Random::Range(d.runDurationTime.x, d.runDurationTime.y);
      velocity = Vector3::zero();
      break;
  }
}

void BallMecha::NextEnemyState() {
  SetState(engine::Random::value() > 0.5f ? BallMechaState::Rolling : BallMechaState::Shooting);
}

void BallMecha::EnableFiring() { guns.EnableFiring(*this); }

void BallMecha::DisableFiring() { guns.DisableFiring(*this); }

void BallMecha::AnimatedLookAtPlayer() {
  engine::Transform* mech = MechTransform();
  if (!mech) return;
  Vector3 d = mech->position() - transform().position();
  d.y = 0.f;
  d = d.normalized();
  if (d == Vector3::zero()) return;
  const engine::Quaternion target = engine::Quaternion::LookRotation(d);
  const float yawBefore = rot.eulerAngles().y;
  rot = engine::Quaternion::RotateTowards(rot, target, kTurnSpeed * engine::Time::deltaTime);
  transform().set_rotation(rot);
  // Measured from the yaw before this frame's turn, so the frame that completes a turn still
  // counts as turning and the code for a faced mech runs on the next one.
  const float delta = engine::Mathf::DeltaAngle(yawBefore, target.eulerAngles().y);
  if (std::abs(delta) > kFacedWithin) {
    // The difference is in degrees, so the animator runs at full speed from 0.8 degrees upward; at
    // 0.3 degrees it runs at 0.5.
    SetAnimatorSpeed(engine::Mathf::Clamp01(std::abs(delta) + 0.2f));
    turnDirection = delta > 0.f ? 1 : -1;
    return;
  }
  SetAnimatorSpeed(engine::Mathf::Lerp(AnimatorSpeed(), 1.f, 100.f * engine::Time::deltaTime));
  turnDirection = 0;
  // After a roll that ended at the stage's limits the wait is cut short once the boss faces the
  // mech: UpdateEnemy tests timer right after this call.
  if (recentCollision) {
    recentCollision = false;
    timer = 0.f;
  }
}

void BallMecha::UpdateEnemy() {
  rolling = false;
  switch (state) {
    case BallMechaState::Idle:
    case BallMechaState::Shooting:
      timer -= engine::Time::deltaTime;
      AnimatedLookAtPlayer();
      if (timer <= 0.f) NextEnemyState();
      break;
    case BallMechaState::Rolling: Roll(); break;
    case BallMechaState::None: break;
  }
  if (!animator) return;
  animator->SetBool("rolling", rolling);
  animator->SetInteger("turn_direction", turnDirection);
}

void BallMecha::Roll() {
  const float dt = engine::Time::deltaTime;
  timer -= dt;
  rolling = timer > 0.f;
  if (!canRoll) {
    // Rewritten on each waiting frame, so the roll starts at speed 1 along the current heading.
    // The timer is already running meanwhile.
    velocity = transform().forward();
    SetAnimatorSpeed(1.f);
    return;
  }
  if (timer <= 0.f) {
    SetAnimatorSpeed(1.f);
    return;
  }
  timer -= dt;  // under way the roll spends its time twice as fast
  const float speed = enemyData().speed;
  if (engine::Transform* mech = MechTransform()) {
    Vector3 toMech = mech->position() - transform().position();
    toMech.y = 0.f;  // it rolls on the floor
    // The pull bends the path instead of setting it: with an acceleration of 10, a frame of 0.02 s
    // adds 0.2 toward the mech, and the clamp below then holds the data's speed.
    velocity += toMech.normalized() * (dt * acceleration);
  }
  if (velocity.magnitude() > speed) velocity = velocity.normalized() * speed;
  if (velocity != Vector3::zero()) transform().set_rotation(engine::Quaternion::LookRotation(velocity));
  SetAnimatorSpeed(speed > 0.f ? velocity.magnitude() / speed : 1.f);
  transform().set_position(transform().position() + velocity * dt);
  if (IsLeavingMap(sphereCollider ? sphereCollider->radius() : 0.f)) {
    // rolling was worked out above, so the animator hears of the end on the next frame.
    timer = 0.f;
    recentCollision = true;
  }
}

void BallMecha::OnPlayerDeath() {
  SetState(BallMechaState::Idle);
  // SetState alone does not reach the animator's parameters; one update passes on the ended roll.
  UpdateEnemy();
}

void BallMecha::OnDeath() {
  if (isDead()) return;
  // DelayedDeath silences just boss.weapon, so the gun bank is switched off here.
  DisableFiring();
  BossMoves::DelayedDeath(*this);
}

void BallMecha::OnTriggerEnter(engine::Collider& other) {
  if (isDead()) return;
  Enemy::OnTriggerEnter(other);
  BossMoves::ContactHit(*this, other, lastHitTime);
}

void BallMecha::SetAnimatorSpeed(float speed) {
  if (animator) animator->set_speed(speed);
}

float BallMecha::AnimatorSpeed() const { return animator ? animator->speed() : 1.f; }
