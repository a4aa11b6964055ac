/*
 * Takes the next item from the pool, marks it as a fresh shot and gives it a target where its kind
 * needs one.
 */
#include "game/actors/BallisticPool.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/actors/Bullet.h"
#include "game/actors/Game.h"
#include "game/data/Const.h"

Bullet* BallisticPool::OnShoot(Shooter* shooter, engine::Vector3 pos, engine::Quaternion rot) {
  return Launch(shooter, pos, rot, std::nullopt);
}

Bullet* BallisticPool::OnShoot(Shooter* shooter, engine::Vector3 pos, engine::Quaternion rot,
                               engine::Vector3 targetPos) {
  return Launch(shooter, pos, rot, targetPos);
}

Bullet* BallisticPool::Launch(Shooter* shooter, engine::Vector3 pos, engine::Quaternion rot,
                              std::optional<engine::Vector3> targetPos) {
  auto* bullet = dynamic_cast<Bullet*>(OnShowPoolItem(pos, rot));
  if (!bullet) return nullptr;
  // The target comes last, since SetTargetPos works out the flight time from the bullet's current
  // place and speed.
  bullet->set_shooter(shooter);
  bullet->set_justShot(true);
  bullet->gameObject().set_layer(bullet->isPlayer() ? Const::LAYER_BULLET_PLAYER : Const::LAYER_BULLET);
  if (targetPos) {
    bullet->SetTargetPos(*targetPos);
    return bullet;
  }
  // The mech's bullets fly straight and read neither target nor ttl.
  if (bullet->isPlayer()) return bullet;
  Game* game = Game::Instance();
  engine::Transform* mech = game ? game->playerTransform() : nullptr;
  const engine::Vector3 mechPos = mech ? mech->position() : pos;
  // An identity rotation means no direction was chosen, so the shot goes to the mech's own
  // position.
  if (rot == engine::Quaternion::identity()) {
    bullet->SetTargetPos(mechPos);
    return bullet;
  }
  // Measured from below the muzzle: with the mech 6 units away on the floor, the target lies 6 to
  // 7 units along `rot`.
  const engine::Vector3 ground{pos.x, 0.f, pos.z};
  const float d = engine::Vector3::Distance(ground, mechPos);
  bullet->SetTargetPos(ground + (rot * engine::Vector3::forward()) * (d + engine::Random::Range(0.f, 1.f)));
  return bullet;
}
