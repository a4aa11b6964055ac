#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/actors/MoveType.h"
#include "game/foundation/LerpType.h"

// The run camera: follows the mech at a fixed offset in one of three modes, blends sideways after
// a mode change, and zooms in while a heal room is shown.
class CameraFollow : public engine::Behaviour {
 public:
  MoveType moveType = MoveType::Vertical;
  float healCamSpeed = 1.5f;
  float healCamFov = 50.f;
  LerpType healCamLerpType = LerpType::SmootherStep;
  engine::Ref<engine::Camera> cam;
  engine::Vector3 delta;
  engine::Ref<engine::Transform> target;
  float targetX = 0.f;
  float lerpTime = 0.f;
  float time = 0.f;
  float startPosX = 0.f;
  engine::Vector2Int xLimits{5, 5};
  float origFov = 0.f;

  void SetMode(MoveType type, float targetX, engine::Vector2Int xLimits);
  void Restart();
  void ResetFov();
  void OnHealCameraEnter();
  void OnHealCameraExit();
  engine::Routine HealCamLerp(bool healCam);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  // The point the camera heads for this frame, before the sideways blend.
  void AimPoint(engine::Vector3 p, engine::Vector3 m, float& x, float& z) const;
  void StartHealLerp(bool healCam);
};
