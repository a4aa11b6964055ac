#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// One icon of the acquired-abilities list; it scales in from a fifth of its size on real time.
class UIAcquiredAbility : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> img;
  bool doScaleIn = false;
  float lerpTime = 0.f;
  float timer = 0.f;

  // Hides the image and stops any scale-in.
  void OnEnable() override;
  void Update() override;
  void StartScaleIn(float time);
};
