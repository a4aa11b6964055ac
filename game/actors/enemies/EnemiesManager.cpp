/*
 * Turns the data's enemy kinds into warmed-up pools and tracks which of their enemies are living.
 * Start fills the pools and hides what the warm-up showed. SpawnEnemy then takes an enemy from its
 * colour's pool, but that enemy joins `alive` through AddEnemy, when it is activated. Its
 * OnDisable calls MarkDead, and the removal that empties the list opens the exit and announces the
 * clear stage.
 */
#include "game/actors/enemies/EnemiesManager.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"
#include "game/actors/Game.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/Enemy.h"
#include "game/data/AssetManager.h"
#include "game/data/Const.h"
#include "game/stage/StageManager.h"

// Orders by red, then green, blue and alpha, so two colours that differ in alpha alone are
// separate keys.
bool EnemiesManager::ColorLess::operator()(engine::Color32 a, engine::Color32 b) const {
  return std::tie(a.r, a.g, a.b, a.a) < std::tie(b.r, b.g, b.b, b.a);
}

void EnemiesManager::Awake() {
  instance_ = this;
  RunHooks::enemiesAlive = [] { return Instance() ? static_cast<int>(Instance()->alive.size()) : 0; };
}

void EnemiesManager::Start() { LoadAssets(); }

void EnemiesManager::OnDestroy() {
  // A later manager's Awake may have taken the slot; the pointer and the hook then belong to it
  // and stay.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::enemiesAlive = nullptr;
}

int EnemiesManager::CurrentLevel() {
  StageManager* stages = StageManager::Instance();
  Game* game = Game::Instance();
  const int frequency = game && game->data ? game->data->stageLevelFrecuency : GameData{}.stageLevelFrecuency;
  if (!stages || frequency < 1) return 0;
  // Whole-number division: with a frequency of 5, stages 0 to 4 give level 0 and stage 12 gives 2.
  return std::max(0, stages->currentStage / frequency);
}

std::unique_ptr<AutoPool> EnemiesManager::MakePool(const std::shared_ptr<EnemyData>& data) {
  engine::Template* prefab = engine::Resources::LoadTemplate(data->prefab);
  // The pool keeps this function for later growth, so it holds its own share of the data.
  auto grow = [this, data, prefab]() -> PoolItem* {
    engine::GameObject* go =
        engine::Instantiate(prefab, engine::Vector3::zero(), engine::Quaternion::identity(), &transform());
    Enemy* enemy = go ? go->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
      engine::Debug::LogError("EnemiesManager: the template \"" + data->prefab + "\" makes no enemy");
      return nullptr;
    }
    enemy->Setup(data);
    return enemy;
  };
  return std::make_unique<AutoPool>(std::move(grow), prefab ? 2 * std::max(data->maxCount, 0) : 0);
}

void EnemiesManager::LoadAssets() {
  if (AssetManager* assets = AssetManager::Instance(); assets && !assets->enemyData.empty()) enemyData = assets->enemyData;
  pools.clear();
  for (const auto& data : enemyData) {
    if (!data) continue;
    std::unique_ptr<AutoPool> pool = MakePool(data);
    // Shows maxCount enemies once as a warm-up; a pool left empty, as by a missing template, is
    // skipped.
    for (int i = 0; i < data->maxCount && !pool->pool.empty(); ++i)
      pool->OnShowPoolItem(engine::Vector3::zero(), engine::Quaternion::identity());
    pools[data->spawnColor] = std::move(pool);
  }
  HideAll();
}

PoolItem* EnemiesManager::SpawnEnemy(engine::Color32 enemyType, engine::Vector3 pos) {
  const auto found = pools.find(enemyType);
  return found == pools.end() ? nullptr : found->second->OnShowPoolItem(pos, engine::Quaternion::identity());
}

void EnemiesManager::AddEnemy(Enemy* e) {
  // A double entry would survive MarkDead, which erases one, and the stage would never count as
  // clear.
  if (!e || std::find(alive.begin(), alive.end(), e) != alive.end()) return;
  alive.emplace_back(e);
}

void EnemiesManager::MarkDead(Enemy* dead) {
  const auto found = std::find(alive.begin(), alive.end(), dead);
  // An enemy already removed stops here, so a second disable of the same body announces nothing.
  if (found == alive.end()) return;
  alive.erase(found);
  if (!alive.empty()) return;
  RunHooks::StageExitRefresh();  // a last kill that leaves no drop opens the exit too
  const bool inMenu = RunHooks::mainMenuActive && RunHooks::mainMenuActive();
  if (!inMenu && RunHooks::stageClear) RunHooks::stageClear();
}

void EnemiesManager::HideAll() {
  // The list goes first: the MarkDead calls caused by hiding then find nobody and announce no
  // clear stage.
  ClearAlive();
  for (auto& [color, pool] : pools) pool->HideAll();
}

void EnemiesManager::KillAll() {
  // Works on a copy, because OnDeath leads back to MarkDead, which erases from `alive`.
  const std::vector<engine::Ref<Enemy>> living = alive;
  for (const auto& enemy : living) {
    if (!enemy) continue;
    enemy->set_hp(0);
    enemy->forceDeath = true;
    enemy->OnDeath();
  }
}

engine::Transform* EnemiesManager::GetNearestEnemy(engine::Vector3 fromPos, float maxDist, bool onlyShootable) const {
  float best = maxDist;
  engine::Transform* result = nullptr;
  for (const auto& enemy : alive) {
    if (!enemy) continue;
    const engine::Vector3 at = enemy->transform().position();
    const float d = engine::Vector3::Distance(fromPos, at);
    // `best` shrinks with every hit: from 10, enemies at 8, 5 and 6 leave 5, and the one at 6
    // costs no raycast. An enemy exactly at maxDist is not taken.
    if (d >= best) continue;
    if (onlyShootable &&
        engine::Physics::Raycast(fromPos + engine::Vector3::up() * 1.2f, (at - fromPos).normalized(), d, Const::MASK_OBSTACLE))
      continue;
    result = &enemy->transform();
    best = d;
  }
  return result;
}

void EnemiesManager::OnPlayerDeath() {
  const std::vector<engine::Ref<Enemy>> living = alive;
  for (const auto& enemy : living)
    if (enemy) enemy->OnPlayerDeath();
}

std::shared_ptr<EnemyData> EnemiesManager::GetEnemyData(engine::Color32 enemyType) const {
  for (const auto& data : enemyData)
    if (data && data->spawnColor == enemyType) return data;
  return nullptr;
}

std::shared_ptr<EnemyData> EnemiesManager::GetEnemyData(EnemyType enemyType) const {
  for (const auto& data : enemyData)
    if (data && data->type == enemyType) return data;
  return nullptr;
}
