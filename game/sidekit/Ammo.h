#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace RunAndGunCharacter {

// A pooled bullet: switched off (hidden, no collisions, not moving) until shot, and off again
// `LifeTime` seconds after its last shot.
class Ammo : public engine::Behaviour {
 public:
  float LifeTime = 1.f;
  // Found on the object when left unset.
  engine::Ref<engine::Renderer> render;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::Rigidbody> rbody;

  void Awake() override;

  virtual void SetBulletState(bool sw);
  // From the origin's position and rotation.
  virtual void Shoot(const engine::Transform& origin);
};

}  // namespace RunAndGunCharacter
