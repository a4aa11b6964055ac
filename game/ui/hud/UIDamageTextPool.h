#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/foundation/LerpType.h"
#include "game/ui/hud/UIPoolBase.h"

// The fixed pool of floating damage and event texts. While it lives it is the run's damageText
// hook (a text at a world point).
class UIDamageTextPool : public UIPoolBase {
 public:
  static UIDamageTextPool* Instance() { return instance_.get(); }

  float animDuration = 0.4f;
  LerpType moveLerpType = LerpType::SmootherStep;
  engine::Vector2 moveXRange{-0.08f, 0.08f};  // of the screen's width
  engine::Vector2 moveYRange{0.02f, 0.04f};   // of the screen's height
  float moveSpeed = 3.f;
  LerpType scaleLerpType = LerpType::EaseOut;
  engine::Vector2 scaleRange{0.6f, 1.2f};
  LerpType alphaLerpType = LerpType::EaseIn;
  engine::Vector2 alphaRange{0.7f, 1.f};

  // A text over the shooter; dropped when no text is free.
  void ShowDamageText(engine::Transform* shooterTransform, const std::string& damageText, engine::Color color);
  // The same over a fixed world point.
  void ShowDamageTextAt(engine::Vector3 worldPoint, const std::string& damageText, engine::Color color);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(engine::Transform* shooter, engine::Vector3 worldPoint, const std::string& damageText, engine::Color color);

  static inline engine::Ref<UIDamageTextPool> instance_;
};
