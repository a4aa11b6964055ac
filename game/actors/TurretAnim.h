#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

// The recoil of a turret barrel on each shot: back along backVector and home again by the curve.
class TurretAnim : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> turret;
  bool useAnimation = true;
  engine::AnimationCurve shootCurve;
  float animationTime = 0.2f;
  float animationDistance = 0.1f;
  engine::Vector3 backVector{0.f, 0.f, -1.f};
  engine::Vector3 originPosition;

  // Restarts the recoil.
  void Animate();

  // Keeps the barrel's place and joins the shots of a weapon on the same object.
  void Awake() override;

 private:
  engine::Routine Recoil();
};
