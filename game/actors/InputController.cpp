/*
 * Turns touches into a steering vector in the static leftAxis. Start measures the rest position
 * and radius, Began makes the touch point the new centre, Moved converts the finger's offset from
 * it, and Release brings everything back to rest. Only the finger in leftJoyFingerId steers, and
 * the latest one to land outside the UI takes over.
 */
#include "game/actors/InputController.h"

#include "engine/input/Input.h"

void InputController::Awake() {
  instance_ = this;
  // Squared once, so Moved can compare it with a squared length and skip the root: 0.2 becomes
  // 0.04.
  deadZone *= deadZone;
}

void InputController::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void InputController::Start() {
  if (!centerLeftRect) return;
  const engine::Vector3 rest = centerLeftRect->position();
  dragCenterLeft = {rest.x, rest.y};
  if (joystickLeftImage) joystickLeftImage->set_position({rest.x, rest.y, 0.f});
  const auto corners = centerLeftRect->GetWorldCorners();
  // Half the rest area's height in world corners, the finger offset that counts as full
  // deflection.
  joyRadius = (corners[1].y - corners[0].y) * 0.5f;
}

void InputController::OnDisable() {
  // leftAxis is static and outlives this component, so a held deflection would otherwise keep
  // steering.
  leftAxis = engine::Vector3::zero();
  CancelInvoke();
}

bool InputController::TapOverButton(int fingerId) const {
  engine::EventSystem* events = eventSystem ? eventSystem.get() : engine::EventSystem::current();
  return events && events->IsPointerOverGameObject(fingerId);
}

void InputController::Update() {
  if (engine::Input::touchCount() == 0) {
    // Ends a drag whose finger vanished without an Ended or Canceled touch.
    if (dragginLeft) Release();
    return;
  }
  for (const engine::Touch& touch : engine::Input::touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        Began(touch);
        break;
      case engine::TouchPhase::Moved:
        if (touch.fingerId == leftJoyFingerId) Moved(touch);
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:  // a canceled finger no longer steers, like a lifted one
        if (touch.fingerId == leftJoyFingerId) Release();
        break;
      case engine::TouchPhase::Stationary:
        break;
    }
  }
}

void InputController::Began(const engine::Touch& touch) {
  if (TapOverButton(touch.fingerId)) return;
  tmpCenter = touch.position;
  dragginLeft = true;
  deadLock = true;
  PlaceWidgets(touch.position);
  leftJoyFingerId = touch.fingerId;
}

void InputController::Moved(const engine::Touch& touch) {
  const engine::Vector2 d = (touch.position - tmpCenter) / joyRadius;
  leftAxis = {d.x, d.y, 0.f};
  const float s = leftAxis.sqrMagnitude();
  // The dead zone applies only until the finger first leaves it; afterwards small deflections
  // count, until release or a new touch locks it again.
  if (deadLock) {
    if (s < deadZone) leftAxis = engine::Vector3::zero();
    else deadLock = false;
  }
  // Limits length but keeps direction: an offset of 2 radii to the right gives (1, 0), and the
  // knob stops at the rim.
  if (s > 1.f) leftAxis = leftAxis.normalized();
  if (joystickLeftImage) {
    const engine::Vector2 knob = tmpCenter + engine::Vector2{leftAxis.x, leftAxis.y} * joyRadius;
    joystickLeftImage->set_position({knob.x, knob.y, 0.f});
  }
}

void InputController::Release() {
  dragginLeft = false;
  deadLock = true;
  PlaceWidgets(dragCenterLeft);
  // Matches no finger, so later moves are ignored until a new touch begins.
  leftJoyFingerId = -1;
  leftAxis = engine::Vector3::zero();
}

void InputController::PlaceWidgets(engine::Vector2 point) {
  if (centerLeftImage) centerLeftImage->set_position({point.x, point.y, 0.f});
  if (joystickLeftImage) joystickLeftImage->set_position({point.x, point.y, 0.f});
}
