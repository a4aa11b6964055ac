#include "game/stage/Stage.h"

#include <algorithm>

#include "game/actors/AbilityPickup.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/CameraManager.h"
#include "game/actors/RunHooks.h"
#include "game/stage/DynamicObstacle.h"

bool Stage::Holds(const PoolItem* item) const {
  return item && std::any_of(pooledItems.begin(), pooledItems.end(), [item](const auto& r) { return r.get() == item; });
}

void Stage::HideAllPickups() {
  std::erase_if(pooledItems, [](const engine::Ref<PoolItem>& item) {
    auto* pickup = dynamic_cast<AbilityPickup*>(item.get());
    if (pickup) pickup->set_active(false);
    return pickup != nullptr;
  });
  hasPickups = false;
  RunHooks::StageExitRefresh();
  CameraManager* cameras = CameraManager::Instance();
  engine::Camera* start = cameras ? cameras->cameras[0].get() : nullptr;
  if (CameraFollow* follow = start ? start->GetComponent<CameraFollow>() : nullptr) follow->OnHealCameraExit();
}

void Stage::ActivateHazards() {
  for (const auto& item : pooledItems)
    if (auto* hazard = dynamic_cast<DynamicObstacle*>(item.get())) hazard->Activate();
}

void Stage::DeactivateHazards() {
  for (const auto& item : pooledItems)
    if (auto* hazard = dynamic_cast<DynamicObstacle*>(item.get())) hazard->Deactivate();
}
