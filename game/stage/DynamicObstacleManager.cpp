/*
 * Turns a list of hazard data into pools of ready items and hands those items out by spawn colour.
 * Start runs LoadAssets, which passes each entry through Refused and MakePool and then stores the
 * pool and its data under the same packed colour. SpawnObstacle and GetEnemyData look up that same
 * key, so they find nothing until loading has run. SpawnSaw builds on SpawnObstacle: it checks the
 * item's type, fits it to the rail and records it in the stage.
 */
#include "game/stage/DynamicObstacleManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/data/AssetManager.h"
#include "game/stage/DynamicObstacle.h"
#include "game/stage/Saw.h"
#include "game/stage/Stage.h"
#include "game/stage/StageLegend.h"

namespace {

// Legend colours that no hazard may take (the saw's is the saw kind's own).
constexpr std::array kLegendColours{StageLegend::ground,      StageLegend::obstacle,     StageLegend::water,
                                    StageLegend::exit,        StageLegend::randomEnemy,  StageLegend::randomPickup,
                                    StageLegend::arcade};

std::string ColourText(engine::Color32 c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

}  // namespace

std::uint32_t DynamicObstacleManager::Key(engine::Color32 c) {
  // Each channel takes its own eight bits, so 1,2,3,4 packs to 0x01020304. Alpha is part of the
  // key: two colours that differ only in alpha are separate kinds. The channels are widened before
  // the shift so that red cannot reach the sign bit of an int.
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

void DynamicObstacleManager::Awake() { instance_ = this; }

void DynamicObstacleManager::Start() { LoadAssets(); }

void DynamicObstacleManager::OnDestroy() {
  // Clears the pointer only if it still names this object, so a manager destroyed after another
  // one woke does not unregister the newer one.
  if (instance_.get() == this) instance_ = nullptr;
}

bool DynamicObstacleManager::Refused(const ObstacleData& data) const {
  const engine::Color32 colour = data.spawnColor;
  // LoadAssets fills pools while it walks the list, so the first entry that loads keeps the
  // colour. An entry whose pool could not be built leaves its colour free for a later one.
  if (pools.contains(Key(colour))) {
    engine::Debug::LogError("DynamicObstacleManager: \"" + data.name() + "\" takes the colour " + ColourText(colour) +
                            " of an earlier hazard; it is not loaded");
    return true;
  }
  if (std::find(kLegendColours.begin(), kLegendColours.end(), colour) != kLegendColours.end()) {
    engine::Debug::LogError("DynamicObstacleManager: \"" + data.name() + "\" takes the stage legend's colour " +
                            ColourText(colour) + "; it is not loaded");
    return true;
  }
  return false;
}

std::unique_ptr<AutoPool> DynamicObstacleManager::MakePool(const std::shared_ptr<ObstacleData>& data) {
  engine::Template* original = engine::Resources::LoadTemplate(data->prefab);
  if (!original) {
    engine::Debug::LogError("DynamicObstacleManager: \"" + data->name() + "\" names no template \"" + data->prefab +
                            "\"; it is not loaded");
    return nullptr;
  }
  // The pool keeps the lambda after this call returns, so it holds a Ref that is tested at each
  // use instead of a bare this. The captured shared pointer keeps the data alive as long as the
  // pool can grow.
  engine::Ref<DynamicObstacleManager> self(this);
  auto grow = [self, original, data]() -> PoolItem* {
    if (!self) return nullptr;
    engine::GameObject* go = engine::Instantiate(original, self->transform().position(), engine::Quaternion::identity(),
                                                 &self->transform());
    auto* hazard = go ? go->GetComponent<DynamicObstacle>() : nullptr;
    if (!hazard) {
      engine::Debug::LogError("DynamicObstacleManager: the template \"" + data->prefab + "\" holds no hazard");
      // The object already stands in the scene under the manager, so it must go before the failure
      // is reported as null.
      if (go) engine::Destroy(go);
      return nullptr;
    }
    hazard->obstacleData = data;
    return hazard;
  };
  // One item is made before the pool exists, because only a real hazard can say whether it accepts
  // the data.
  PoolItem* probe = grow();
  auto* hazard = dynamic_cast<DynamicObstacle*>(probe);
  if (!hazard || !hazard->AcceptsData(*data)) {
    // The probe exists here when the hazard refused the data, and it is null when grow itself
    // failed.
    if (probe) engine::Destroy(&probe->gameObject());
    engine::Debug::LogError("DynamicObstacleManager: \"" + data->name() + "\" is not loaded");
    return nullptr;
  }
  auto pool = std::make_unique<AutoPool>(grow, 0);
  // The accepted probe becomes the pool's first item, which is why the loop below starts at 1: a
  // prewarm of 5 makes four more requests, and a prewarm of 1 or less makes none but still leaves
  // the probe.
  pool->pool.emplace_back(probe);
  for (int i = 1; i < data->prewarm; ++i) pool->OnShowPoolItem(transform().position(), engine::Quaternion::identity());
  return pool;
}

void DynamicObstacleManager::LoadAssets() {
  if (obstacleData.empty())
    if (AssetManager* assets = AssetManager::Instance()) obstacleData = assets->obstacleData;
  // Both maps are emptied before the loop. Otherwise a second load would find its own earlier
  // pools and refuse every colour as taken.
  pools.clear();
  loaded_.clear();
  for (const auto& data : obstacleData) {
    // Null entries are passed over without a log. The null test must come first because Refused
    // takes a reference.
    if (!data || Refused(*data)) continue;
    if (auto pool = MakePool(data)) {
      pools[Key(data->spawnColor)] = std::move(pool);
      loaded_[Key(data->spawnColor)] = data;
    }
  }
  // The prewarming in MakePool shows items at the manager's position, so everything is hidden
  // again before play.
  HideAll();
}

void DynamicObstacleManager::HideAll() {
  for (auto& [colour, pool] : pools) pool->HideAll();
}

PoolItem* DynamicObstacleManager::SpawnObstacle(engine::Color32 obstacleType, engine::Vector3 pos, bool& shouldSpawnObstacle) {
  // Set before the lookup, so the caller's flag is defined on every return path.
  shouldSpawnObstacle = false;
  auto found = pools.find(Key(obstacleType));
  if (found == pools.end()) return nullptr;
  auto data = GetEnemyData(obstacleType);
  // The flag comes from the kind's data alone and does not tell whether the pool gave an item.
  shouldSpawnObstacle = data && data->spawnObstacle;
  return found->second->OnShowPoolItem(pos, engine::Quaternion::identity());
}

Saw* DynamicObstacleManager::SpawnSaw(Stage& stage, engine::Color32 sawColor, engine::Vector3 centre, int tiles,
                                      bool horizontal) {
  bool ignored = false;
  PoolItem* item = SpawnObstacle(sawColor, centre, ignored);
  // The cast of a null item is null too, so the one test below covers both an unknown colour and a
  // kind that is no saw.
  auto* saw = dynamic_cast<Saw*>(item);
  if (!saw) {
    // An item of another kind was already shown by SpawnObstacle and would stay at the rail's
    // centre.
    if (item) item->set_active(false);
    engine::Debug::LogError("DynamicObstacleManager: no saw kind of the colour " + ColourText(sawColor) +
                            "; the rail of " + std::to_string(tiles) + " tiles at (" + std::to_string(centre.x) + ", " +
                            std::to_string(centre.z) + ") is skipped");
    return nullptr;
  }
  // SetWidth stretches the rail along its local x axis, so the quarter turn lays it along z.
  // Rotation and width are set on each spawn because a pooled saw may still carry those of its
  // last rail.
  saw->transform().set_rotation(engine::Quaternion::Euler(0.f, horizontal ? 0.f : 90.f, 0.f));
  saw->SetWidth(static_cast<float>(tiles));
  // Stage::Deactivate hides only what is listed here, and Stage::ActivateHazards finds the saw
  // through the same list.
  stage.pooledItems.emplace_back(saw);
  return saw;
}

std::shared_ptr<ObstacleData> DynamicObstacleManager::GetEnemyData(engine::Color32 color) const {
  auto found = loaded_.find(Key(color));
  return found == loaded_.end() ? nullptr : found->second;
}
