/*
 * Picks a camera and projects world points through it, passing a missing camera on as an empty
 * result that callers must check.
 */
#include "game/ui/hud/HudProjection.h"

#include "engine/render/Camera.h"
#include "engine/render/WorldBend.h"
#include "game/actors/CameraManager.h"

std::optional<engine::Vector3> HudProjection::ToScreen(engine::Vector3 worldPoint) {
  CameraManager* cameras = CameraManager::Instance();
  // A manager without a current camera gives no result; the main camera is not tried then.
  engine::Camera* camera = cameras ? cameras->GetCurrentCam() : engine::Camera::main();
  if (!camera) return std::nullopt;
  return camera->WorldToScreenPoint(worldPoint);
}

std::optional<engine::Vector3> HudProjection::BentToScreen(engine::Vector3 worldPoint) {
  return ToScreen(engine::WorldBend::BentPosition(worldPoint, engine::BendType::Spherical));
}
