#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "game/sidekit/Ammo.h"
#include "game/sidekit/EventSubscriptions.h"

namespace RunAndGunCharacter {

class PlayerInputs;
class PlayerMove;

// Shoots pooled bullets from the aim point the controls choose, one every `BulletDelay` seconds
// while fire is held, and punches while standing.
class PlayerActions : public engine::Behaviour {
 public:
  static constexpr int kAimPoints = 6;
  static constexpr float kPunchTime = 0.35f;      // movement and shooting stay blocked
  static constexpr float kPunchRecovery = 0.25f;  // after that, before the next punch

  // The components on the same object; found when left unset.
  engine::Ref<PlayerInputs> inputs;
  engine::Ref<PlayerMove> move;
  engine::Vector2 axis;
  bool anchor = false;
  bool grounded = false;
  engine::Template* BulletObject = nullptr;  // an Ammo
  // Up, up-forward, forward, forward while crouching, down-forward, down.
  std::array<engine::Ref<engine::Transform>, kAimPoints> Origin;
  engine::Ref<engine::Transform> selectedOrigin;
  std::vector<engine::Ref<Ammo>> bulletPool;
  int bulletPoolSize = 5;
  int bulletInd = 0;  // the next bullet
  float BulletDelay = 0.1f;
  // False from a shot until BulletDelay seconds have passed (seen by the next BulletShoot).
  bool bulletEnable = true;
  bool punchEnable = true;
  bool punching = false;

  engine::CallbackList<bool> Punching{"a PlayerActions.Punching listener"};
  engine::CallbackList<bool> Shooting{"a PlayerActions.Shooting listener"};
  engine::CallbackList<float> Aiming{"a PlayerActions.Aiming listener"};
  float aimValue = 0.f;  // the index of the selected aim point

  void Awake() override;
  void OnDestroy() override;

  // Makes `size` bullets from the template under a new root "<name> Parent", named
  // "<name>-0" ... A size below 1 or a missing template is refused (logged; no pool).
  void CreatePool(const std::string& ammoName, int size, engine::Template* original);

  void Axis(engine::Vector2 a);
  void Anchor(bool a) { anchor = a; }
  void IsGrounded(bool sw) { grounded = sw; }
  void SelectOriginPoint();
  void BulletShoot(bool sw);
  void PunchAction();

 private:
  int AimPoint() const;
  void Fire();
  void EndPunch();

  float bulletReadyAt_ = 0.f;
  EventSubscriptions subscriptions_{*this};
};

}  // namespace RunAndGunCharacter
