/*
 * Polls the left mouse button each frame and spawns at most one cartridge per cooldown. Update
 * sets beingHandled before it spawns, and the delayed EndShot registered in Awake clears it, so a
 * held button fires again only after ShootingSlowness seconds.
 */
#include "game/sidekit/FP_Shooting.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void FP_Shooting::Awake() {
  RegisterMethod("EndShot", [this] { beingHandled = false; });
}

void FP_Shooting::Update() {
  if (!engine::Input::GetKey(engine::KeyCode::Mouse0) || beingHandled) return;
  if (!SpawnPositionCar || !Cardridge) {
    // The flag is not cleared again, so a held button logs this once rather than every frame.
    if (!missingLogged_)
      engine::Debug::LogError("FP_Shooting on '" + name() + "': " +
                              (Cardridge ? "no spawn position" : "no cartridge template") + "; it does not shoot");
    missingLogged_ = true;
    return;
  }
  beingHandled = true;
  SpawnCartridge();
  Invoke("EndShot", ShootingSlowness);
}

void FP_Shooting::SpawnCartridge() {
  const engine::Transform& spawn = SpawnPositionCar->transform();
  engine::GameObject* cartridge = engine::Instantiate(Cardridge, spawn.position() + spawn.right(), spawn.rotation());
  if (cartridge) engine::Destroy(cartridge, cartridgeLifeTime);
}
