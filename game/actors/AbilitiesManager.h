#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color32.h"
#include "game/data/AbilityData.h"
#include "game/data/AbilityStats.h"

// The run's abilities: every ability asset, the summed stats of those taken, and the draws of
// the level-up offer and the heal rooms. It installs the RunHooks ability hooks while it lives.
class AbilitiesManager : public engine::Behaviour {
 public:
  static AbilitiesManager* Instance() { return instance_.get(); }

  // The asset manager's abilities when the builder left it empty.
  std::vector<std::shared_ptr<AbilityData>> abilities;
  AbilityStats stats;
  std::vector<std::shared_ptr<AbilityData>> acquiredAbilities;

  // The first ability that heals when taken, or null.
  std::shared_ptr<AbilityData> heal() const;

  // Clears the taken abilities and starts the stats from the profile's weapon bonuses.
  void ResetStats();
  // Takes an ability: its stats, its heal or max-hit-point raise on the mech, and the run saved at
  // once on the first stage.
  void AddAbility(const std::shared_ptr<AbilityData>& ability);
  // A resumed run's abilities by asset name (unknown names skipped); the run is saved once, after.
  void RestoreAbilities(std::span<const std::string> saved);

  std::vector<std::shared_ptr<AbilityData>> GetAcquiredAbilites() const { return acquiredAbilities; }
  std::vector<std::string> GetAcquiredAbilitesNames() const;

  // The attackDamage of the first ability with that flag (0 without one).
  float GetBouncePenalty() const;
  float GetPiercePenalty() const;
  float GetRicochetPenalty() const;

  // The heal ability's or any ability's pickup colour.
  bool AbilityExist(engine::Color32 color) const;
  // The ability of that colour; else the heal when it matches; else a heal-room draw.
  std::shared_ptr<AbilityData> GetAbility(engine::Color32 color) const;
  // One weighted draw among the heal-room abilities; null (logged) when there are none.
  std::shared_ptr<AbilityData> GetRandomAbilityHealStage() const;
  // The level-up offer: up to three distinct abilities of positive weight, drawn by weight without
  // replacement (fewer when fewer have a positive weight).
  std::vector<std::shared_ptr<AbilityData>> GetRandomAbility() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  float PlayerSpeed() const;
  static void SaveRun();

  static inline engine::Ref<AbilitiesManager> instance_;
  bool restoring_ = false;
};
