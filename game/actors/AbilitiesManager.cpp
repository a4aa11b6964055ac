/*
 * Keeps the abilities taken during a run and turns them into one summed set of stats. Awake fills
 * the asset list, publishes the stats and two penalties through RunHooks and resets the run;
 * OnDestroy takes the hooks back. Random draws and colour lookups only choose an ability, and
 * nothing changes until AddAbility is called with it. Restoring a saved run goes through
 * AddAbility too, with saving held back until the end.
 */
#include "game/actors/AbilitiesManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/data/AssetManager.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfileStats.h"
#include "game/stage/StageManager.h"

namespace {

using AbilityList = std::vector<std::shared_ptr<AbilityData>>;

// One walk by weight over `candidates` (all of positive weight); null only when rounding lets the
// walk pass the last one.
std::shared_ptr<AbilityData> WeightedPick(const AbilityList& candidates) {
  // The weights must sum to more than zero, as each is divided by the total. With weights 1 and 3
  // and a draw of 0.5, the first step leaves 0.25 and the second -0.5, so the second ability is
  // picked.
  float total = 0.f;
  for (const auto& ability : candidates) total += ability->weight;
  float v = engine::Random::value();
  for (const auto& ability : candidates) {
    v -= ability->weight / total;
    if (v <= 0.f) return ability;
  }
  return nullptr;
}

// `candidates` must not be empty, because the fallback indexes into it.
std::shared_ptr<AbilityData> PickOrAny(const AbilityList& candidates) {
  if (auto picked = WeightedPick(candidates)) return picked;
  return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

// The member pointer picks the flag to test, so one search serves bounce, pierce and ricochet. It
// searches all assets, so the penalty does not depend on the ability having been taken.
template <class Flag>
float PenaltyOf(const AbilityList& abilities, Flag flag) {
  for (const auto& ability : abilities)
    if (ability && ability->stats.*flag) return ability->stats.attackDamage;
  return 0.f;
}

}  // namespace

void AbilitiesManager::Awake() {
  instance_ = this;
  if (abilities.empty())
    if (AssetManager* assets = AssetManager::Instance()) abilities = assets->abilityData;
  // The lookups below dereference the list's entries without a check, so nulls have to go first.
  std::erase(abilities, nullptr);
  // The hooks capture `this` and must not outlive the object, which is why OnDestroy clears them.
  RunHooks::abilityStats = [this] { return &stats; };
  RunHooks::bouncePenalty = [this] { return GetBouncePenalty(); };
  RunHooks::piercePenalty = [this] { return GetPiercePenalty(); };
  ResetStats();
}

void AbilitiesManager::OnDestroy() {
  // If a newer manager has taken over the instance, the hooks are its own, and the older one must
  // leave them alone.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::abilityStats = nullptr;
  RunHooks::bouncePenalty = nullptr;
  RunHooks::piercePenalty = nullptr;
}

std::shared_ptr<AbilityData> AbilitiesManager::heal() const {
  for (const auto& ability : abilities)
    if (ability->stats.hpRestoreHeal > 0.f) return ability;
  return nullptr;
}

void AbilitiesManager::ResetStats() {
  acquiredAbilities.clear();
  stats.Reset();
  // The profile bonuses are set after Reset, so that they are the base to which taken abilities
  // add.
  stats.attackSpeed = PlayerProfileStats::GetPlayerFirerateBonus();
  stats.attackDamage = PlayerProfileStats::GetPlayerDamageBonus();
}

// Without a game or its data, the speed is the default of a fresh GameData.
float AbilitiesManager::PlayerSpeed() const {
  Game* game = Game::Instance();
  return game && game->data ? game->data->playerSpeed : GameData{}.playerSpeed;
}

void AbilitiesManager::SaveRun() {
  StageManager* flow = StageManager::Instance();
  if (flow && flow->currentStage == 0) GameProgress::SaveGame(0);
}

void AbilitiesManager::AddAbility(const std::shared_ptr<AbilityData>& ability) {
  if (!ability) {
    engine::Debug::LogError("AbilitiesManager: no ability to add");
    return;
  }
  stats.Add(ability->stats, PlayerSpeed());
  acquiredAbilities.push_back(ability);
  Game* game = Game::Instance();
  IPlayer* mech = game ? game->player() : nullptr;
  // The heal is a one-time effect read from the sum, then zeroed so that the next ability does not
  // heal again. At 0.25 and a maximum of 601 it adds 150, as the cast drops the fraction. Without
  // a mech it is dropped.
  if (stats.hpRestoreHeal > 0.f) {
    if (mech) {
      mech->set_hp(mech->hp() + static_cast<int>(stats.hpRestoreHeal * static_cast<float>(mech->maxHp())));
      mech->ShowHealthVfx();
    }
    stats.hpRestoreHeal = 0.f;
  }
  // Uses this ability's own raise, not the sum, or earlier raises would be paid again. The share
  // is of the base maximum: 0.25 of 1000 adds 250 hit points however far the maximum has grown.
  if (ability->stats.hpMax > 0.f && mech) {
    mech->set_hp(mech->hp() + static_cast<int>(ability->stats.hpMax * static_cast<float>(mech->baseMaxHp())));
    if (RunHooks::playerLifebar) RunHooks::playerLifebar(mech);
    mech->ShowHealthVfx();
  }
  if (!restoring_) SaveRun();
}

// A name saved twice is added twice, so repeated abilities stack again. Hit-point gains in
// AddAbility run here as well.
void AbilitiesManager::RestoreAbilities(std::span<const std::string> saved) {
  restoring_ = true;
  for (const std::string& name : saved) {
    auto found = std::find_if(abilities.begin(), abilities.end(), [&](const auto& a) { return a->name() == name; });
    if (found != abilities.end()) AddAbility(*found);
  }
  restoring_ = false;
  SaveRun();
}

std::vector<std::string> AbilitiesManager::GetAcquiredAbilitesNames() const {
  std::vector<std::string> names;
  names.reserve(acquiredAbilities.size());
  for (const auto& ability : acquiredAbilities) names.push_back(ability->name());
  return names;
}

float AbilitiesManager::GetBouncePenalty() const { return PenaltyOf(abilities, &AbilityStats::bouncyWall); }
float AbilitiesManager::GetPiercePenalty() const { return PenaltyOf(abilities, &AbilityStats::piercing); }
float AbilitiesManager::GetRicochetPenalty() const { return PenaltyOf(abilities, &AbilityStats::ricochet); }

bool AbilitiesManager::AbilityExist(engine::Color32 color) const {
  auto healAbility = heal();
  if (healAbility && healAbility->spawnColor == color) return true;
  return std::any_of(abilities.begin(), abilities.end(), [&](const auto& a) { return a->spawnColor == color; });
}

std::shared_ptr<AbilityData> AbilitiesManager::GetAbility(engine::Color32 color) const {
  for (const auto& ability : abilities)
    if (ability->spawnColor == color) return ability;
  auto healAbility = heal();
  if (healAbility && healAbility->spawnColor == color) return healAbility;
  // A colour that matches nothing still gets a random ability, so a non-null result does not prove
  // the colour is known; AbilityExist answers that.
  return GetRandomAbilityHealStage();
}

std::shared_ptr<AbilityData> AbilitiesManager::GetRandomAbilityHealStage() const {
  AbilityList shown;
  for (const auto& ability : abilities)
    if (ability->showInHealStage && ability->weight > 0.f) shown.push_back(ability);
  if (!shown.empty()) return PickOrAny(shown);
  engine::Debug::LogError("AbilitiesManager: no ability of positive weight is shown in heal stages; the heal stands in");
  auto healAbility = heal();
  if (!healAbility) engine::Debug::LogError("AbilitiesManager: there is no heal ability either; no pickup ability");
  return healAbility;
}

std::vector<std::shared_ptr<AbilityData>> AbilitiesManager::GetRandomAbility() const {
  AbilityList left;
  for (const auto& ability : abilities)
    if (ability->weight > 0.f) left.push_back(ability);
  AbilityList offer;
  while (offer.size() < 3 && !left.empty()) {
    auto picked = PickOrAny(left);
    offer.push_back(picked);
    // Removing the pick keeps the offer distinct and shares its weight among the rest. With
    // weights 1, 1 and 2, the last has a chance of 1/2 at first and 2/3 once a 1 is gone.
    std::erase(left, picked);
  }
  if (offer.size() < 3)
    engine::Debug::LogWarning("AbilitiesManager: only " + std::to_string(offer.size()) +
                              " abilities of positive weight to offer");
  return offer;
}
