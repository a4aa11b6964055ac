#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/TopBarButtonType.h"

// One counter of the top bar. A rise waits for the coins to fly in, then counts up over half a
// second; a fall shows the new value at once with a falling minus. All on real time.
class UITopBarButton : public engine::Behaviour {
 public:
  static constexpr float kFuelTimerPeriod = 0.5f;
  static constexpr float kCountUpSpeed = 2.f;  // of the way per second

  TopBarButtonType btnType = TopBarButtonType::Level;
  engine::Ref<engine::Text> btnText;
  engine::Ref<engine::Text> sndText;  // the energy countdown
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Image> icon;    // where the coins fly to
  int cachedValue = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void UpdateButton(bool animate);
  void OnClickButton();
  // The energy countdown: minutes and seconds to the next point, empty at full energy.
  void UpdateFuelTimer();

  // (xp - levelTable[level]) / (levelTable[level + 1] - levelTable[level]); 1 at the top level or
  // when the two thresholds are equal.
  static float LevelFill();

 private:
  void UpdateOrAnimate(int amount, bool animate, int div);
  void ShowValue(double value, int div);
  engine::Routine CountUp(int from, int to, int div);
  engine::Routine FuelTimer();

  engine::Coroutine countUp_;
  engine::Coroutine fuelTimer_;
};
