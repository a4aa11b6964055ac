/*
 * Keeps the camera at an offset from its target and animates the field of view for heal rooms.
 * Start measures the offset from where the camera stands in the scene, and AimPoint turns it into
 * a goal for the current mode. SetMode starts a timed sideways blend that LateUpdate carries out.
 * The field of view runs in its own routine, between healCamFov and the value read in Awake.
 */
#include "game/actors/CameraFollow.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "game/actors/Game.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/Utils.h"

void CameraFollow::Awake() {
  if (!cam) cam = GetComponent<engine::Camera>();
  if (cam) origFov = cam->fieldOfView();
}

void CameraFollow::OnEnable() {
  if (cam && origFov != 0.f) cam->set_fieldOfView(origFov);
}

void CameraFollow::Start() {
  Game* game = Game::Instance();
  if (engine::Transform* mech = game ? game->playerTransform() : nullptr) target = mech;
  if (!target) return;
  delta = transform().position() - target->position();
  // Scales the offset by screen shape: 1080 by 1920 gives 1, while a taller 1080 by 2400 gives
  // 1.25 and moves the camera further off.
  delta = delta * (static_cast<float>(engine::Screen::height()) * 0.5625f / static_cast<float>(engine::Screen::width()));
}

void CameraFollow::SetMode(MoveType type, float x, engine::Vector2Int limits) {
  xLimits = limits;
  moveType = type;
  startPosX = transform().position().x;
  targetX = x;
  Game* game = Game::Instance();
  lerpTime = game ? game->cameraLerpTime : 1.f;
  time = 0.f;
}

void CameraFollow::Restart() {
  startPosX = 0.f;
  if (target) transform().set_position(target->position() + delta);
  ResetFov();
}

void CameraFollow::ResetFov() {
  // A routine still running would overwrite the restored value in the next frame.
  StopRoutine("HealCamLerp");
  if (cam) cam->set_fieldOfView(origFov);
}

void CameraFollow::OnHealCameraEnter() { StartHealLerp(true); }
void CameraFollow::OnHealCameraExit() { StartHealLerp(false); }

void CameraFollow::StartHealLerp(bool healCam) {
  StopRoutine("HealCamLerp");
  StartRoutine("HealCamLerp", HealCamLerp(healCam));
}

engine::Routine CameraFollow::HealCamLerp(bool healCam) {
  const float from = healCam ? origFov : healCamFov;
  const float to = healCam ? healCamFov : origFov;
  float timer = 0.f;
  while (true) {
    timer += engine::Time::deltaTime * healCamSpeed;
    if (cam) cam->set_fieldOfView(engine::Mathf::Lerp(from, to, Utils::GetLerpTime(engine::Mathf::Clamp01(timer), healCamLerpType)));
    // Checked after the value is set, so the last pass lands exactly on `to`; at speed 1.5 the
    // blend takes about 0.67 seconds.
    if (timer >= 1.f) co_return;
    co_await engine::NextFrame{};
  }
}

void CameraFollow::AimPoint(engine::Vector3 p, engine::Vector3 m, float& x, float& z) const {
  switch (moveType) {
    case MoveType::Vertical:
      x = targetX;
      z = m.z + delta.z;
      return;
    case MoveType::Horizontal:
      x = m.x + delta.x;
      z = p.z;
      return;
    case MoveType::Free:
      // Keeps x 5 units inside the limits, so (0, 30) allows 5 to 25. If the limits are less than
      // 10 apart, the lower bound wins.
      x = std::max(std::min(m.x + delta.x, static_cast<float>(xLimits.y) - 5.f), static_cast<float>(xLimits.x) + 5.f);
      z = m.z + delta.z;
      return;
  }
  engine::Debug::Log("undefined moveType " + EnumText::Name(moveType));
  x = p.x;
  z = p.z;
}

void CameraFollow::LateUpdate() {
  if (!target) return;
  const engine::Vector3 p = transform().position();
  float x = p.x;
  float z = p.z;
  AimPoint(p, target->position(), x, z);
  const float dt = engine::Time::deltaTime;
  if (time < lerpTime) {
    time += dt;
    Game* game = Game::Instance();
    const LerpType ease = game ? game->cameraLerpType : LerpType::SmootherStep;
    // Blends towards this frame's goal, not a stored one, so it ends on the mech even when the
    // mech moves meanwhile.
    x = engine::Mathf::Lerp(startPosX, x, Utils::GetLerpTime(engine::Mathf::Clamp01(time / lerpTime), ease));
  }
  // Covers 20 * dt of the remaining way, 32 percent at 0.016 seconds; frames of 0.05 or longer
  // arrive at once. Height never changes here.
  transform().set_position(engine::Vector3::Lerp(p, {x, p.y, z}, std::min(1.f, 20.f * dt)));
}
