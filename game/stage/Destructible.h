#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/actors/IDestructible.h"
#include "game/stage/DynamicObstacle.h"

// A block that takes `hp` melee hits, shaking and showing the next damage state with each, and
// bursts on the last.
class Destructible : public DynamicObstacle, public IDestructible {
 public:
  static constexpr float kShakeTime = 0.1f;
  static constexpr float kShakeSpeed = 5.f;

  engine::Ref<engine::Renderer> mainRenderer;
  std::vector<std::shared_ptr<engine::Material>> states;  // one per damage state
  std::shared_ptr<engine::Material> damageFXMaterial;
  int hp = 0;
  int maxHp = 3;
  // Where it was last shown; every shake returns there.
  engine::Vector3 originPosition;

  void Activate() override;
  // One melee hit.
  void DoDamage() override;

  void OnEnable() override;

 protected:
  virtual void ShowHitStart();
  virtual void ShowHitEnd();
  virtual void Burst();
  // The material of the current damage state (the last one past the end of the list).
  std::shared_ptr<engine::Material> StateMaterial() const;

 private:
  engine::Routine Hit();
};
