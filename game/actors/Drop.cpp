/*
 * Takes a dropped reward from its fall to its pickup, driven by `state`. Fall applies gravity,
 * then waits on the floor until no enemy is alive; Attract then pulls the drop to the mech.
 * OnTriggerStay pays out through Collect and switches the object off, and OnDisable reports that
 * to DropManager. OnEnable sets the state to None, so whoever launches a drop must set Falling
 * afterwards.
 */
#include "game/actors/Drop.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/actors/DropManager.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/data/AssetManager.h"
#include "game/data/GameProgress.h"
#include "game/ui/kit/SpriteLibrary.h"

namespace {

constexpr float kMechChestHeight = 1.8f;
constexpr const char* kStandInIcon = "drops/unknown_item";

// Returns a reference so that Collect can raise the counter in place; weapon and unlisted types
// share weaponBP.
int& BlueprintCounter(BlueprintType type) {
  switch (type) {
    case BlueprintType::armor: return GameProgress::armorBP;
    case BlueprintType::tech: return GameProgress::techBP;
    case BlueprintType::drone: return GameProgress::droneBP;
    case BlueprintType::weapon: break;
  }
  return GameProgress::weaponBP;
}

std::string IconName(const Drop& drop) {
  AssetManager* assets = AssetManager::Instance();
  // An item id takes precedence over the blueprint type.
  if (!drop.itemId.empty()) {
    auto item = assets ? assets->GetItemAsset(drop.itemId) : nullptr;
    if (item && !item->icon.empty()) return item->icon.front();
    engine::Debug::LogError("Drop: the item \"" + drop.itemId + "\" has no icon; a stand-in shows");
    return kStandInIcon;
  }
  const auto index = static_cast<std::size_t>(drop.blueprintType);
  if (assets && assets->sprites && index < assets->sprites->bluePrintIcons.size())
    return assets->sprites->bluePrintIcons[index];
  engine::Debug::LogError("Drop: no blueprint icon for type " + std::to_string(index) + "; a stand-in shows");
  return kStandInIcon;
}

}  // namespace

void Drop::Awake() {
  if (!trail) trail = GetComponentInChildren<engine::TrailRenderer>(true);
}

void Drop::OnEnable() {
  state = DropState::None;
  onFloorTimer = 0.f;
  ShowTrail(false);
}

void Drop::OnDisable() {
  // Runs at every switch-off, not just after a pickup.
  if (DropManager* manager = DropManager::Instance()) manager->MarkPicked(this);
}

void Drop::UpdateIcon() {
  if (spriteRenderer) spriteRenderer->set_sprite(SpriteLibrary::Get(IconName(*this)));
}

void Drop::ShowTrail(bool shown) {
  if (trail) trail->set_enabled(shown);
}

void Drop::Update() {
  switch (state) {
    case DropState::None: ShowTrail(false); break;
    case DropState::Falling: Fall(engine::Time::deltaTime); break;
    case DropState::Attraction: Attract(); break;
  }
}

void Drop::Fall(float dt) {
  ShowTrail(false);
  DropManager* manager = DropManager::Instance();
  if (!manager) return;
  velocity.y += manager->gravity * dt;
  // animSpeed scales the movement but not the gain in fall speed.
  engine::Vector3 next = transform().position() + velocity * dt * manager->animSpeed;
  // A resting drop comes through here each frame: gravity of -10 pulls it below the floor again,
  // and it is put back while the timer grows.
  if (next.y <= manager->floorY) {
    velocity = engine::Vector3::zero();
    onFloorTimer += dt;
    next.y = manager->floorY;
  } else {
    // Time in the air resets the wait, so only unbroken time on the floor counts.
    onFloorTimer = 0.f;
  }
  transform().set_position(next);
  Game* game = Game::Instance();
  engine::Transform* mech = game ? game->playerTransform() : nullptr;
  if (onFloorTimer > manager->attractionWaitTime && RunHooks::EnemiesAlive() == 0 && mech) {
    state = DropState::Attraction;
    startTime = engine::Time::time;
    journeyLength = engine::Vector3::Distance(next, mech->position());
  }
}

void Drop::Attract() {
  ShowTrail(true);
  DropManager* manager = DropManager::Instance();
  Game* game = Game::Instance();
  engine::Transform* mech = game ? game->playerTransform() : nullptr;
  if (!manager || !mech) return;
  const engine::Vector3 target = mech->position() + engine::Vector3::up() * kMechChestHeight;
  // At 6 units and speed 12, progress reaches 1 after 0.5 seconds. The blend starts from the
  // current place each frame, so the drop closes in faster than a straight blend would. A length
  // of 0 skips the division and arrives at once.
  const float progress = journeyLength > 0.f
                             ? (engine::Time::time - startTime) * manager->attractionSpeed / journeyLength
                             : 1.f;
  transform().set_position(engine::Vector3::Lerp(transform().position(), target, std::min(progress, 1.f)));
}

void Drop::OnTriggerStay(engine::Collider& other) {
  // The stay event also catches a mech that was already inside the trigger when the attraction
  // began. It can repeat, so active() prevents a second payout.
  if (state != DropState::Attraction || !active() || !other.GetComponentInParent<IPlayer>()) return;
  Collect();
  set_active(false);
}

void Drop::Collect() {
  DropManager* manager = DropManager::Instance();
  Game* game = Game::Instance();
  switch (dropType) {
    case DropType::xp:
      if (game && manager) game->set_xp(game->xp() + manager->dropXPValue);
      break;
    case DropType::blueprint: ++BlueprintCounter(blueprintType); break;
    case DropType::item: GameProgress::collectedItems.push_back(itemId); break;
    case DropType::heart:
      if (IPlayer* mech = game ? game->player() : nullptr; mech && manager) {
        mech->set_hp(mech->hp() + manager->GetHeartHealAmount());
        mech->ShowHealthVfx();
      }
      break;
    case DropType::None: break;
  }
}
