#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/UIPoolItem.h"

class UIDamageTextPool;

// A floating text of the damage-text pool: it drifts, grows and fades over its shooter (or over a
// fixed world point) and returns to the pool after the pool's animDuration of game time.
class UIDamageText : public UIPoolItem {
 public:
  engine::Ref<engine::Text> text;
  float timer = 0.f;
  engine::Ref<engine::Transform> shooterTransform;
  engine::Vector2 animMove;
  engine::Ref<engine::RectTransform> rectTransform;

  // Shows `damageText` over the shooter, or over `worldPoint` without one.
  void Setup(UIDamageTextPool& pool, engine::Transform* shooter, engine::Vector3 worldPoint,
             const std::string& damageText, engine::Color color);

  void Awake() override;
  void Update() override;

 private:
  // The shooter's point (or the fixed one) in screen pixels; none once the shooter is gone.
  bool AnchorPoint(engine::Vector3& screen) const;

  engine::Ref<UIDamageTextPool> pool_;
  bool followsShooter_ = false;
  engine::Vector3 worldPoint_;
  engine::Color color_;
};
