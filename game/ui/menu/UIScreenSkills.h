#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Enums.h"
#include "game/ui/menu/UIScreen.h"
#include "game/ui/menu/UISkillItem.h"

// Sells random skill upgrades for SC through "buySkill": the server picks the skill while a
// roulette jumps a marker between the icons, then lands on the server's choice. The price and the
// player level needed depend on the number of upgrades bought so far.
class UIScreenSkills : public UIScreen {
 public:
  static UIScreenSkills* Instance() { return instance_.get(); }

  std::vector<engine::Ref<UISkillItem>> skillsList;
  std::vector<std::string> skillsDesc;            // by skill, the value as {0}
  std::vector<std::string> skillsDescDecorators;  // by skill, the bare value as {0}
  engine::Ref<engine::Text> skillUpgradeCost;
  engine::Ref<engine::Text> skillUpgradeCount;
  engine::Ref<engine::Text> reachLevelText;
  engine::Ref<engine::Image> skillUpgradeMarker;
  engine::Ref<engine::Button> skillUpgradeButton;
  float randomizeSkillTime = 0.08f;  // seconds per roulette step
  int randomizeCountLimit = 20;      // random steps at least
  int selectedSkillBackend = -1;     // the skill the server raised; -1 until it names one

  void Awake() override { instance_ = this; }
  void OnDestroy() override;
  void OnEnable() override;

  void UpdateUpgradesCountAndCost();
  void OnClickBuyUpgrade();
  void OnStartRandomUpgrade();
  // Stops the roulette: marker hidden, buy button usable again.
  void StopRandomUpgradeSequence();
  engine::Routine DoRandomSequence();
  UISkillItem* SelectedSkillItem() const { return _selectedSkillItem.get(); }
  void set_SelectedSkillItem(UISkillItem* item) { _selectedSkillItem = item; }

  // The skill's description, or its decorated bare value, with `value`; empty (logged) when the
  // texts lack the skill or its text does not format.
  std::string Describe(SkillType type, int value) const;
  std::string Decorate(SkillType type, int value) const;

 private:
  // The requirement and price of the next purchase; nullopt (logged) past the tables.
  struct Offer {
    int level = 0;
    int cost = 0;
  };
  static std::optional<Offer> NextOffer();
  engine::Task<void> BuySkill(int cost);
  void MoveMarker(std::size_t index);
  void SetIdle(bool idle);

  engine::Ref<UISkillItem> _selectedSkillItem;
  static inline engine::Ref<UIScreenSkills> instance_;
};
