#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

// The floating joystick of the run canvas: a finger that touches down outside the UI steers, the
// base and knob jump to it, and its deflection is published in leftAxis (x right, y up, length at
// most 1). Widget positions and touches are both screen pixels.
class InputController : public engine::Behaviour {
 public:
  static InputController* Instance() { return instance_.get(); }
  static inline engine::Vector3 leftAxis;

  engine::Ref<engine::RectTransform> centerLeftImage;    // the base ring
  engine::Ref<engine::RectTransform> centerLeftRect;     // the rest area; its height sets the radius
  engine::Ref<engine::RectTransform> joystickLeftImage;  // the knob
  float deadZone = 0.2f;  // fraction of the radius; squared when the component wakes
  engine::Vector2 dragCenterLeft;
  engine::Vector2 tmpCenter;
  bool dragginLeft = false;
  bool deadLock = true;
  int leftJoyFingerId = -10;
  float joyRadius = 10.f;
  engine::Ref<engine::EventSystem> eventSystem;  // the scene's current one when left empty

  // Whether that finger is over a UI element.
  bool TapOverButton(int fingerId) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Began(const engine::Touch& touch);
  void Moved(const engine::Touch& touch);
  void Release();
  void PlaceWidgets(engine::Vector2 point);

  static inline engine::Ref<InputController> instance_;
};
