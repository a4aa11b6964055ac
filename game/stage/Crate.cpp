/*
 * Extends the hit and burst steps of Destructible to all child renderers. Awake prepares two
 * material lists parallel to the renderers, and the hit hooks swap between them. Burst updates the
 * stage, spawns loot and then refreshes the exit, in that order.
 */
#include "game/stage/Crate.h"

#include "engine/core/Transform.h"
#include "game/actors/DropManager.h"
#include "game/actors/Game.h"
#include "game/actors/RunHooks.h"
#include "game/data/Const.h"
#include "game/stage/StageManager.h"

void Crate::Awake() {
  _renderers.clear();
  originalMaterials.clear();
  additiveMaterials.clear();
  for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
    _renderers.emplace_back(renderer);
    std::shared_ptr<engine::Material> shared = renderer->sharedMaterial();
    originalMaterials.push_back(shared);
    // The flash material is a copy, because changing the shader on the shared one would alter
    // everything else that uses it. A missing material is stored as null to keep the three lists
    // aligned by index.
    auto flash = shared ? std::make_shared<engine::Material>(*shared) : nullptr;
    if (flash) flash->set_shader(Const::damageShader());
    additiveMaterials.push_back(flash);
  }
}

void Crate::OnEnable() {
  // The base may put its first state material on mainRenderer, so the originals go on afterwards.
  // This also clears a flash cut short by the final hit.
  Destructible::OnEnable();
  UseMaterials(originalMaterials);
}

void Crate::UseMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials) {
  for (std::size_t i = 0; i < _renderers.size() && i < materials.size(); ++i)
    if (_renderers[i] && materials[i]) _renderers[i]->set_sharedMaterial(materials[i]);
}

void Crate::ShowHitStart() { UseMaterials(additiveMaterials); }

void Crate::ShowHitEnd() { UseMaterials(originalMaterials); }

void Crate::Burst() {
  // hasCrate must be cleared before the exit refresh at the end.
  if (StageManager* flow = StageManager::Instance())
    for (const auto& stage : flow->stages)
      if (stage->Holds(this)) stage->hasCrate = false;
  DropManager* drops = DropManager::Instance();
  if (drops) SpawnLoot(*drops);
  // Checked once its bursts are under way: a crate that leaves no drop frees its exit now.
  RunHooks::StageExitRefresh();
}

void Crate::SpawnLoot(DropManager& drops) {
  const engine::Vector3 at = transform().position() + engine::Vector3::up() * kDropHeight;
  const AbilityStats* stats = RunHooks::Stats();
  Game* game = Game::Instance();
  // Falls back to the default of GameData when no game or data is loaded.
  const float xpDrop = game && game->data ? game->data->xpDrop : GameData{}.xpDrop;
  // The stat is a fraction added to 1: an xp of 0.5 gives 1.5 times xpDrop.
  drops.OnStartSpawnXP((1.f + (stats ? stats->xp : 0.f)) * xpDrop, at, 0.f);
  drops.OnSpawnHeart(at, 0.f, true);
}
