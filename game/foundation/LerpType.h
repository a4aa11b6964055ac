#pragma once

// Easing curves of Utils::GetLerpTime.
enum class LerpType {
  EaseOut = 0,
  EaseIn = 1,
  Exponential = 2,
  EaseOutExponential = 3,
  EaseInExponential = 4,
  SmoothStep = 5,
  SmootherStep = 6,
};
