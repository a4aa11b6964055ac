/*
 * Starts and cancels shakes on the CameraShaker of the same object.
 */
#include "game/actors/CameraShakeApply.h"

#include "engine/render/Camera.h"
#include "game/actors/CameraManager.h"

// Looked up on first use, since OnEnable needs it before Start has run; without the component,
// callers get null and do nothing.
engine::CameraShaker* CameraShakeApply::Shaker() {
  if (!m_Shake) m_Shake = GetComponent<engine::CameraShaker>();
  return m_Shake.get();
}

void CameraShakeApply::Start() { (void)Shaker(); }
void CameraShakeApply::OnEnable() { CancelShake(); }
void CameraShakeApply::OnDisable() { CancelShake(); }

void CameraShakeApply::OnShakeCamera() {
  if (engine::CameraShaker* shaker = Shaker()) shaker->Shake();
}

void CameraShakeApply::CancelShake() {
  if (engine::CameraShaker* shaker = Shaker()) shaker->CancelAll();
}

// A missing manager, camera or shake component simply means no shake.
void CameraShakeApply::ShakeCurrentCamera() {
  CameraManager* cameras = CameraManager::Instance();
  engine::Camera* current = cameras ? cameras->GetCurrentCam() : nullptr;
  if (auto* shake = current ? current->GetComponent<CameraShakeApply>() : nullptr) shake->OnShakeCamera();
}
