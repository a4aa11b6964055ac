#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

// A demonstration gun: while the primary pointer button is held it drops a cartridge beside its
// spawn point every `ShootingSlowness` seconds. Each cartridge is destroyed `cartridgeLifeTime`
// seconds after it was made.
class FP_Shooting : public engine::Behaviour {
 public:
  float ShootingSlowness = 0.2f;  // seconds between shots
  engine::Ref<engine::GameObject> SpawnPositionCar;
  engine::Template* Cardridge = nullptr;
  float carimpulse = 20.f;  // kept for templates; not read
  bool beingHandled = false;  // a shot is in progress
  float cartridgeLifeTime = 2.f;

  void Awake() override;
  void Update() override;

 private:
  void SpawnCartridge();

  bool missingLogged_ = false;
};
