/*
 * Switches the camera objects by slot number and shares the manager through a static instance.
 */
#include "game/actors/CameraManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void CameraManager::Awake() { instance_ = this; }

void CameraManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void CameraManager::OnEnable() { EnableCamera(0); }

void CameraManager::EnableCamera(int camId) {
  // Refused before currentCamId changes, because GetCurrentCam uses it as an unchecked index; with
  // three slots, id 3 leaves the old camera on.
  if (camId < 0 || camId >= static_cast<int>(cameras.size())) {
    engine::Debug::LogError("CameraManager: no camera " + std::to_string(camId));
    return;
  }
  currentCamId = camId;
  for (int i = 0; i < static_cast<int>(cameras.size()); ++i)
    if (engine::Camera* camera = cameras[static_cast<std::size_t>(i)].get()) camera->gameObject().SetActive(i == camId);
}

engine::Camera* CameraManager::GetCurrentCam() const {
  return cameras[static_cast<std::size_t>(currentCamId)].get();
}
