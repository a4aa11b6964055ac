#include "game/autoplay/AutoplayPopups.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/AbilityData.h"
#include "game/data/Const.h"
#include "game/data/PlayerProfile.h"
#include "game/ui/popups/UIButtonAbility.h"
#include "game/ui/popups/UIPopupLevelUp.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "game/ui/popups/UIPopupReachedStage.h"
#include "game/ui/popups/UIPopupRevive.h"

namespace {

bool Open(const UIPopup* popup) { return popup && popup->gameObject().activeInHierarchy(); }

// The rank of an ability in the fixed order; past the list for one it does not name.
std::size_t Rank(const std::string& name) {
  const auto& order = AutoplayPopups::Order();
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

}  // namespace

const std::vector<std::string>& AutoplayPopups::Order() {
  // Survival first (the pilot stands in fire while it aims), then the gun.
  static const std::vector<std::string> order = {
      "MaxHealth", "Heal",      "Shield",     "HeartBoost",  "Leech", "Damage",   "FireRate", "MultiShot",
      "FrontShot", "DiagonalShot", "Piercing", "Ricochet", "BouncyWall", "CritChance", "CritDamage",
      "Freeze",    "Speed",     "LastStand",  "Experience"};
  return order;
}

int AutoplayPopups::Choose(const std::vector<std::string>& names) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    if (best < 0) {
      best = i;
      continue;
    }
    const auto& name = names[static_cast<std::size_t>(i)];
    const auto& current = names[static_cast<std::size_t>(best)];
    const std::size_t rank = Rank(name), bestRank = Rank(current);
    if (rank < bestRank || (rank == bestRank && name < current)) best = i;
  }
  return best;
}

bool AutoplayPopups::Answer() {
  UIPopupManagerGame* popups = UIPopupManagerGame::Instance();
  if (!popups) return false;
  return AnswerChoice(*popups) || AnswerRevive(*popups) || AnswerResults(*popups);
}

bool AutoplayPopups::AnswerChoice(UIPopupManagerGame& popups) {
  for (const PopupType type : {PopupType::Levelup, PopupType::StartAbility}) {
    auto* choice = popups.GetPopup<UIPopupLevelUp>(type);
    if (Open(choice)) return TakeAbility(*choice);
  }
  return false;
}

bool AutoplayPopups::TakeAbility(UIPopupLevelUp& choice) {
  std::vector<UIButtonAbility*> offers;
  std::vector<std::string> names;
  for (const auto& button : choice.btns) {
    if (!button || !button->gameObject().activeSelf() || !button->ability) continue;
    offers.push_back(button.get());
    names.push_back(button->ability->name());
  }
  const int chosen = Choose(names);
  if (chosen < 0) {
    // Nothing to take (no abilities manager, or no ability with a weight): the choice would hold
    // the run forever.
    engine::Debug::LogWarning("AutoplayPopups: the ability choice offers nothing; closed");
    choice.OnClickClose();
    return true;
  }
  taken_.push_back(names[static_cast<std::size_t>(chosen)]);
  ++counts_.abilities;
  offers[static_cast<std::size_t>(chosen)]->OnClickAbility();
  return true;
}

bool AutoplayPopups::AnswerRevive(UIPopupManagerGame& popups) {
  auto* revive = popups.GetPopup<UIPopupRevive>(PopupType::Revive);
  if (!Open(revive)) return false;
  if (revive->reviving()) return true;  // the "revive" call is out: wait for it
  if (PlayerProfile::hc >= Const::REVIVE_COST_IN_HC) {
    ++counts_.revives;
    revive->OnClickRevive();
    return true;
  }
  // Too little HC: the offer of HC that a revive without it opens is not taken either.
  if (UIPopupManagerMain* menu = UIPopupManagerMain::Instance()) menu->HidePopup(PopupType::InsufficientHC);
  ++counts_.declined;
  revive->OnClickClose();
  return true;
}

bool AutoplayPopups::AnswerResults(UIPopupManagerGame& popups) {
  auto* results = popups.GetPopup<UIPopupReachedStage>(PopupType::ReachedStage);
  if (!Open(results)) return false;
  if (!results->closeBtn || !results->closeBtn->enabled()) return true;  // the gate is shut
  ++counts_.results;
  results->OnClickClose();
  return true;
}
