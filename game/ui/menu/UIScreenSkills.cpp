/*
 * Runs a purchase as two flows that meet in selectedSkillBackend. OnClickBuyUpgrade checks the
 * offer, starts the roulette, takes the price from the local balance and sends the request. The
 * roulette sets the field to -1 and keeps jumping until BuySkill has stored the raised skill
 * there, then lands on it and refreshes the price. A refused or failed purchase stops the roulette
 * instead. NextOffer supplies the level and price both for the labels and for the check at the
 * click.
 */
#include "game/ui/menu/UIScreenSkills.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/CancellationToken.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineWaits.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/BackendUtils.h"
#include "game/online/json/ScriptReplies.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UIPopupInsufficientSC.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

// At the default step of 0.08 seconds the marker rests for 0.4 seconds before the popup opens.
constexpr float kLandingHold = 5.f;  // roulette steps the landing is held

void Play(Sfx sfx) {
  if (auto* sounds = SoundFxManager::Instance()) sounds->PlaySfx(sfx);
}

void RefreshMoney() {
  if (UITopBar* bar = UITopBar::Instance()) {
    bar->OnRefreshButton(TopBarButtonType::SC, true);
    bar->OnRefreshButton(TopBarButtonType::HC, true);
  }
}

std::string Upper(std::string text) {
  // The lambda takes unsigned char because toupper is undefined for negative values other than
  // EOF, which a signed char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// `texts[type]` with the value as {0}; empty (logged) when missing or broken.
std::string FormatSkillText(const std::vector<std::string>& texts, SkillType type, int value) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(texts.size())) {
    engine::Debug::LogError("UIScreenSkills: no text for the skill " + EnumText::Name(type));
    return {};
  }
  try {
    // The texts are data, so fmt can check them only at run time; a broken placeholder throws and
    // is turned into an empty text below.
    return fmt::format(fmt::runtime(texts[static_cast<std::size_t>(index)]), value);
  } catch (const fmt::format_error& e) {
    engine::Debug::LogError("UIScreenSkills: the text of the skill " + EnumText::Name(type) + " does not format: " +
                            e.what());
    return {};
  }
}

}  // namespace

void UIScreenSkills::OnDestroy() {
  // Clears the pointer only if it still names this screen, so destroying an old instance does not
  // drop a newer one.
  if (instance_.get() == this) instance_ = nullptr;
}

void UIScreenSkills::OnEnable() {
  UpdateUpgradesCountAndCost();
  SetIdle(true);
}

std::optional<UIScreenSkills::Offer> UIScreenSkills::NextOffer() {
  if (!TitleData::loaded) return std::nullopt;  // the menu shown before loading
  // The total of upgrades is the index of the next one: after 3 upgrades, entry 3 of both tables
  // describes the fourth. Both tables must reach that far, or nothing is offered.
  const int n = PlayerProfile::GetTotalSkills();
  const auto& data = TitleData::skillsData;
  if (n < 0 || n >= static_cast<int>(data.levelRequirement.size()) || n >= static_cast<int>(data.cost.size())) {
    engine::Debug::LogError("UIScreenSkills: the skills table has no requirement or price for upgrade " +
                            std::to_string(n + 1));
    return std::nullopt;
  }
  return Offer{data.levelRequirement[static_cast<std::size_t>(n)], data.cost[static_cast<std::size_t>(n)]};
}

void UIScreenSkills::UpdateUpgradesCountAndCost() {
  if (skillUpgradeCount) {
    skillUpgradeCount->set_text(Upper(fmt::format("YOU HAVE IMPROVED {0} SKILLS", PlayerProfile::GetTotalSkills())));
  }
  const std::optional<Offer> offer = NextOffer();
  // Levels count from 0 here and are printed one higher: a requirement of 4 blocks a player at
  // level 3 and reads "REACH LV. 5".
  const bool tooLow = offer && PlayerProfile::level() < offer->level;
  if (reachLevelText) {
    reachLevelText->gameObject().SetActive(tooLow);
    if (tooLow) reachLevelText->set_text(fmt::format("REACH LV. {0} TO IMPROVE SKILLS", offer->level + 1));
  }
  if (offer && !tooLow && skillUpgradeCost) skillUpgradeCost->set_text("x" + std::to_string(offer->cost));
  // Without an offer both the level hint and the button are hidden; with one, exactly one of the
  // two is shown.
  if (skillUpgradeButton) skillUpgradeButton->gameObject().SetActive(offer && !tooLow);
}

void UIScreenSkills::OnClickBuyUpgrade() {
  Play(Sfx::UIButtonBuy);
  const std::optional<Offer> offer = NextOffer();
  // Checked again here because this method is also the popup's callback, not just the button's
  // handler.
  if (!offer || PlayerProfile::level() < offer->level) return;
  if (PlayerProfile::sc < offer->cost) {
    UIPopupManagerMain* popups = UIPopupManagerMain::Instance();
    auto* popup = popups ? popups->ShowPopup<UIPopupInsufficientSC>(PopupType::InsufficientSC) : nullptr;
    engine::Ref<UIScreenSkills> self = this;
    // The popup gets the missing amount: 180 for a price of 500 and a balance of 320. Its callback
    // repeats the whole click, so offer and balance are read afresh, and self guards against a
    // screen destroyed meanwhile.
    if (popup) popup->Setup(offer->cost - PlayerProfile::sc, [self] {
      if (self) self->OnClickBuyUpgrade();
    });
    return;
  }
  // Must come before the request: the roulette's body resets selectedSkillBackend, and starting it
  // after the reply would wipe the server's choice.
  OnStartRandomUpgrade();
  // Taken at once so that the top bar reacts to the tap; BuySkill later replaces the balance with
  // the server's or adds the cost back.
  PlayerProfile::sc -= offer->cost;
  if (UITopBar* bar = UITopBar::Instance()) bar->OnRefreshButton(TopBarButtonType::SC, true);
  const engine::OwnerScope scope(life());
  BuySkill(offer->cost).Forget();
}

engine::Task<void> UIScreenSkills::BuySkill(int cost) {
  try {
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::BuySkillResponse>("buySkill");
    // A refusal carries the stored balances too: the cost taken above is given back by them.
    PlayerProfile::sc = reply.virtualCurrency.SC;
    PlayerProfile::hc = reply.virtualCurrency.HC;
    RefreshMoney();
    if (reply.success) {
      const int changed = PlayerProfile::UpdateSkills(reply.skills);
      if (reply.timeReward.startTime > 0) PlayerProfile::timeReward = reply.timeReward;
      if (AlertManager* alerts = AlertManager::Instance()) alerts->Publish(AlertType::canBuySkill);
      if (changed >= 0) {
        // Set after UpdateSkills, so the profile already holds the new level when the roulette
        // sees the choice and refreshes the icon.
        selectedSkillBackend = changed;
        co_return;  // the roulette lands by itself
      }
      engine::Debug::LogError("UIScreenSkills: \"buySkill\" succeeded but raised no skill");
    } else {
      engine::Debug::LogWarning("UIScreenSkills: the skill purchase was refused: " + reply.errorCode);
    }
  } catch (const engine::OperationCanceledException&) {
    // Rethrown ahead of the general handler, so a cancelled purchase does not go on to the
    // roulette and top bar calls below.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("UIScreenSkills: the skill purchase failed: ") + e.what());
    // Returns the amount that OnClickBuyUpgrade took.
    PlayerProfile::sc += cost;
    RefreshMoney();
  }
  // Reached by refusals, failures and a success that raised no skill; a normal success has
  // returned above and leaves the roulette running.
  StopRandomUpgradeSequence();
}

void UIScreenSkills::OnStartRandomUpgrade() {
  // Stopping the old routine first keeps two roulettes from moving the same marker.
  StopRoutine("Roulette");
  StartRoutine("Roulette", DoRandomSequence());
}

void UIScreenSkills::StopRandomUpgradeSequence() {
  StopRoutine("Roulette");
  SetIdle(true);
}

// Jumps at random for at least randomizeCountLimit steps and for as long as the server has not
// answered. With the defaults of 20 steps and 0.08 seconds, the earliest landing comes after 21
// waits, about 1.7 seconds. A refused or failed purchase ends it from outside through
// StopRandomUpgradeSequence.
engine::Routine UIScreenSkills::DoRandomSequence() {
  selectedSkillBackend = -1;
  SetIdle(false);
  if (skillsList.empty()) {
    engine::Debug::LogError("UIScreenSkills: no skill icons to choose from");
    co_return;
  }
  std::size_t chosen = 0;
  co_await engine::WaitForSecondsRealtime{randomizeSkillTime};
  for (int steps = 1;; ++steps) {
    Play(Sfx::UIButtonGeneric);
    chosen = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skillsList.size())));
    MoveMarker(chosen);
    // Decided before the wait, so an answer that arrives during the wait still gets one more
    // random step before the landing.
    const bool land = steps >= randomizeCountLimit && selectedSkillBackend != -1;
    co_await engine::WaitForSecondsRealtime{randomizeSkillTime};
    if (land) break;
  }
  const auto landing = std::find_if(skillsList.begin(), skillsList.end(), [this](const auto& item) {
    return static_cast<int>(item->itemType) == selectedSkillBackend;
  });
  // If no icon has the server's skill, the marker stays on the last random one.
  if (landing != skillsList.end()) chosen = static_cast<std::size_t>(landing - skillsList.begin());
  Play(Sfx::UIButtonGeneric);
  MoveMarker(chosen);
  co_await engine::WaitForSecondsRealtime{randomizeSkillTime * kLandingHold};
  UISkillItem* item = skillsList[chosen].get();
  item->Setup();
  // Set before the popup opens, so SelectedSkillItem() already names the upgraded icon by then.
  set_SelectedSkillItem(item);
  if (auto* popups = UIPopupManagerMain::Instance()) popups->ShowPopup(PopupType::SkillUpgraded);
  SetIdle(true);
  UpdateUpgradesCountAndCost();
}

void UIScreenSkills::MoveMarker(std::size_t index) {
  if (!skillUpgradeMarker || !skillsList[index]) return;
  engine::Transform& marker = skillUpgradeMarker->transform();
  // Hangs the marker under the icon, keeping its local values, and the zero position below then
  // puts it at the icon's origin.
  marker.SetParent(&skillsList[index]->transform(), false);
  marker.set_localPosition({0.f, 0.f, 0.f});
}

// The marker shows only while the roulette runs, and the button cannot be pressed during that
// time, which prevents a second purchase.
void UIScreenSkills::SetIdle(bool idle) {
  if (skillUpgradeMarker) skillUpgradeMarker->gameObject().SetActive(!idle);
  if (skillUpgradeButton) skillUpgradeButton->set_interactable(idle);
}

std::string UIScreenSkills::Describe(SkillType type, int value) const { return FormatSkillText(skillsDesc, type, value); }

std::string UIScreenSkills::Decorate(SkillType type, int value) const {
  return FormatSkillText(skillsDescDecorators, type, value);
}
