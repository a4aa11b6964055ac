#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

// Switches between the run's three cameras: 0 start, 1 death, 2 arcade. Exactly the enabled
// one's object is active.
class CameraManager : public engine::Behaviour {
 public:
  static CameraManager* Instance() { return instance_.get(); }

  std::array<engine::Ref<engine::Camera>, 3> cameras;
  int currentCamId = 0;

  void EnableCamera(int camId);
  // The enabled camera; null when that slot is empty.
  engine::Camera* GetCurrentCam() const;
  void OnStartCamera() { EnableCamera(0); }
  void OnDeathCamera() { EnableCamera(1); }
  void OnArcadeCamera() { EnableCamera(2); }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<CameraManager> instance_;
};
