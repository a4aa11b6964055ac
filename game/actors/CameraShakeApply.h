#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/CameraShaker.h"

// The run camera's shake: one shake with the shaker's own preset, or none at all. Every shake is
// cancelled when the camera is switched on or off.
class CameraShakeApply : public engine::Behaviour {
 public:
  engine::Ref<engine::CameraShaker> m_Shake;

  void OnShakeCamera();
  void CancelShake();

  // Shakes the current run camera once, when it carries a shake.
  static void ShakeCurrentCamera();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::CameraShaker* Shaker();
};
