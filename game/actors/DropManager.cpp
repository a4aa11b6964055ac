/*
 * Turns requests for loot, arriving through the RunHooks callbacks, into timed bursts of pooled
 * drops. Each request becomes a type, a count, a position and a delay for StartBurst, which runs
 * SpawnDrop as a routine. That routine takes drops from the pool of its type and hands them to
 * Launch, which sets them moving and lists them in alive. MarkPicked takes a drop off that list,
 * and DisableAllDrops ends everything at once.
 */
#include "game/actors/DropManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineWaits.h"
#include "engine/math/Mathf.h"
#include "game/actors/Drop.h"
#include "game/actors/Game.h"
#include "game/actors/RunHooks.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundFxManager.h"

namespace {

// StartBurst starts routines under this key and DisableAllDrops stops them by it, so both must use
// the same one.
constexpr const char* kBurstRoutine = "SpawnDrop";

// A catalog id for an item drop; none offline or when the catalog has no item.
std::optional<std::string> RandomItemId() {
  Catalog* catalog = Catalog::Instance();
  if (!Catalog::loaded || !catalog) return std::nullopt;
  return catalog->GetRandomItemId();
}

}  // namespace

// The callbacks capture nothing and look the manager up at each call, so a call made without a
// live manager does nothing, or yields 0 for the XP value.
void DropManager::Awake() {
  instance_ = this;
  // Room to avoid early reallocations, not a limit on the drops out.
  alive.reserve(50);
  RunHooks::dropXPValue = [] { return Instance() ? Instance()->dropXPValue : 0.f; };
  RunHooks::dropXp = [](int count, engine::Vector3 position, float delay) {
    if (DropManager* drops = Instance()) drops->StartBurst(DropType::xp, count, position, delay);
  };
  RunHooks::dropBlueprint = [](engine::Vector3 position, float delay) {
    if (DropManager* drops = Instance()) drops->OnSpawnBlueprint(position, delay);
  };
  RunHooks::dropItem = [](engine::Vector3 position, float delay) {
    if (DropManager* drops = Instance()) drops->OnSpawnWeapon(position, delay);
  };
  RunHooks::dropHeart = [](engine::Vector3 position, float delay, bool isBoss) {
    if (DropManager* drops = Instance()) drops->OnSpawnHeart(position, delay, isBoss);
  };
}

void DropManager::OnDestroy() {
  // Only the current instance unhooks itself; otherwise destroying a replaced manager would cut
  // off the callbacks of its successor.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::dropXPValue = nullptr;
  RunHooks::dropXp = nullptr;
  RunHooks::dropBlueprint = nullptr;
  RunHooks::dropItem = nullptr;
  RunHooks::dropHeart = nullptr;
}

// An unassigned pool comes back as null without a message here; SpawnDrop logs that case.
DropsPool* DropManager::PoolOf(DropType dropType) const {
  switch (dropType) {
    case DropType::xp: return poolXP.get();
    case DropType::blueprint: return poolBlueprints.get();
    case DropType::item: return poolItems.get();
    case DropType::heart: return poolHearts.get();
    case DropType::None: break;
  }
  engine::Debug::LogError("undefined dropType " + std::string(EnumText::Name(dropType)));
  return nullptr;
}

void DropManager::StartBurst(DropType dropType, int count, engine::Vector3 position, float delay) {
  // An empty burst starts no routine, so it neither plays the sound nor holds the stage's exit.
  if (count <= 0) return;
  StartRoutine(kBurstRoutine, SpawnDrop(dropType, count, position, delay));
}

// With count 3, delay 1 and interval 0.05, drops appear at about 1.00, 1.05 and 1.10 seconds. The
// wait also follows the last drop, so the burst counts as pending until about 1.15.
engine::Routine DropManager::SpawnDrop(DropType dropType, int count, engine::Vector3 position, float delay) {
  // Counted until the routine ends or is stopped (its frame goes then).
  struct Pending {
    std::shared_ptr<int> bursts;
    explicit Pending(std::shared_ptr<int> n) : bursts(std::move(n)) { ++*bursts; }
    ~Pending() { --*bursts; }
  } pending(pendingBursts_);
  DropsPool* pool = PoolOf(dropType);
  if (!pool) {
    engine::Debug::LogError("cannot spawn drop");
    co_return;
  }
  co_await engine::WaitForSeconds{delay};
  // Played once per burst, whatever its type or count.
  if (SoundFxManager* sfx = SoundFxManager::Instance()) sfx->PlaySfx(Sfx::DropXP);
  for (; count > 0; --count) {
    std::optional<std::string> itemId;
    // The id is drawn afresh for each item drop. A failed draw still uses up one of the count and
    // its interval.
    if (dropType == DropType::item && !(itemId = RandomItemId())) {
      engine::Debug::LogError("DropManager: no catalog item to drop; the item drop is left out");
    } else {
      const auto rot = dropType == DropType::xp ? engine::Random::rotation() : engine::Quaternion::identity();
      auto* drop = dynamic_cast<Drop*>(pool->OnShowPoolItem(position, rot));
      // Null when the pool refuses or its item is not a Drop; the burst then goes on with the next
      // one.
      if (drop) {
        // Must precede Launch, which picks the icon from this id.
        if (itemId) drop->itemId = *itemId;
        Launch(*drop, dropType);
      }
    }
    co_await engine::WaitForSeconds{dropInterval};
  }
}

// Sets up a drop that the pool has already shown; its type, state and velocity are overwritten
// because the object is reused.
void DropManager::Launch(Drop& drop, DropType dropType) {
  drop.dropType = dropType;
  drop.state = DropState::Falling;
  const engine::Vector3 s = engine::Random::insideUnitSphere();
  // Sideways speed is random within sideForce while the upward speed is fixed: with the defaults,
  // x and z lie between -1 and 1 and y is 5.
  drop.velocity = {s.x * sideForce, upForce, s.z * sideForce};
  if (dropType == DropType::blueprint) {
    // An id left on the drop would win over blueprintType in UpdateIcon.
    drop.itemId.clear();
    drop.blueprintType = static_cast<BlueprintType>(engine::Random::Range(0, 4));
  }
  if (dropType == DropType::item || dropType == DropType::blueprint) drop.UpdateIcon();
  // A drop is listed once at most, even if it is launched again while still listed.
  if (std::none_of(alive.begin(), alive.end(), [&](const auto& d) { return d.get() == &drop; })) alive.emplace_back(&drop);
}

void DropManager::OnStartSpawnXP(float xp, engine::Vector3 position, float delay) {
  // Only whole drops count: 25 XP at 10 per drop gives 2, and 9 XP gives none.
  StartBurst(DropType::xp, static_cast<int>(xp / dropXPValue), position, delay);
}

void DropManager::OnSpawnHeart(engine::Vector3 position, float delay, bool isBoss) {
  const GameData& data = Game::Tuning();
  StartBurst(DropType::heart, isBoss ? data.heartDropCountBoss : data.heartDropCount, position, delay);
}

void DropManager::OnSpawnBlueprint(engine::Vector3 position, float delay) {
  if (PlayerProfile::loaded && PlayerProfile::items.empty()) return;
  StartBurst(DropType::blueprint, 1, position, delay);
}

void DropManager::OnSpawnWeapon(engine::Vector3 position, float delay) { StartBurst(DropType::item, 1, position, delay); }

int DropManager::GetHeartHealAmount() const {
  const int base = Game::Tuning().heartHealAmount + PlayerProfile::GetSkillValue(SkillType::Healer);
  const AbilityStats* stats = RunHooks::Stats();
  const float extra = stats ? stats->hpRestoreHealExtra : 0.f;
  // The bonus is a fraction of the base, skill included: base 40 with extra 0.25 heals 50. Without
  // ability stats the base stands alone.
  return base + engine::Mathf::RoundToInt(extra * static_cast<float>(base));
}

// The drop leaves the list before the exit is refreshed, so HasDropsOut no longer counts it. A
// drop that is not listed triggers no refresh.
void DropManager::MarkPicked(Drop* drop) {
  const auto removed = std::erase_if(alive, [drop](const auto& d) { return d.get() == drop; });
  if (removed > 0) RunHooks::StageExitRefresh();
}

void DropManager::DisableAllDrops() {
  // Bursts stop first, so none can add a drop after the list is cleared and the pools are hidden.
  StopRoutine(kBurstRoutine);
  alive.clear();
  for (DropsPool* pool : {poolXP.get(), poolBlueprints.get(), poolItems.get(), poolHearts.get()})
    if (pool) pool->HideAll();
}
