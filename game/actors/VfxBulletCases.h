#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"

// The spent bullet cases of the run: one particle system that emits one case where a weapon
// ejects it.
class VfxBulletCases : public engine::Behaviour {
 public:
  static VfxBulletCases* Instance() { return instance_.get(); }

  engine::Ref<engine::ParticleSystem> ps;

  void EmitBulletCase(engine::Vector3 pos);

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<VfxBulletCases> instance_;
};
