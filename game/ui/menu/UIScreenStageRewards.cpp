/*
 * Shows one chapter reward and lets the player claim it while rewards are pending. UpdateData
 * picks currentReward, looks up its entry in the title data and fills the labels, loot tiles and
 * neighbours from it. Collect sends that same currentReward to the server, copies the reply into
 * the profile and calls UpdateData again, which moves the screen on to the next reward. The claim
 * button and the "clear stage" hint exclude each other, depending on whether
 * PlayerProfile::chapterRewards is empty.
 */
#include "game/ui/menu/UIScreenStageRewards.h"

#include <fmt/format.h>

#include <climits>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Debug.h"
#include "engine/core/OwnerScope.h"
#include "engine/input/Input.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/BackendUtils.h"
#include "game/online/json/ScriptReplies.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

using Entry = TitleData::ProgressRewards::ChapterRewardData;

void PlayGeneric() {
  if (auto* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::UIButtonGeneric);
}

// The title data's entry of a reward; null (logged) when the tables do not hold it.
const Entry* EntryOf(const UIScreenStageRewards::Reward& reward) {
  const auto& chapters = TitleData::progressRewards.chapter;
  // Chapter and id are both plain indexes into the tables, so both are checked before use; a
  // reward from the profile may name an entry that the title data lacks.
  if (reward.chapter >= 0 && reward.chapter < static_cast<int>(chapters.size())) {
    const auto& data = chapters[reward.chapter].data;
    if (reward.id >= 0 && reward.id < static_cast<int>(data.size())) return &data[reward.id];
  }
  engine::Debug::LogError("UIScreenStageRewards: no reward " + std::to_string(reward.id) + " in chapter " +
                          std::to_string(reward.chapter));
  return nullptr;
}

int LootAmount(LootType type, const Entry& entry) {
  switch (type) {
    case LootType::HC:
      return entry.HC;
    case LootType::energy:
      return entry.energy;
    case LootType::goldenKey:
      return entry.GK;
    case LootType::silverKey:
      return entry.SK;
    // A tile of another loot type is given the amount 0.
    default:
      return 0;
  }
}

void Toggle(bool on) {
  if (auto* wait = UINetworkWait::Instance()) wait->Toggle(on);
}

}  // namespace

void UIScreenStageRewards::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // One press of the back key must not close a popup and leave the screen as well.
  if (auto* popups = UIPopupManagerMain::Instance(); popups && (popups->UsedBackBtnThisFrame() || popups->IsShowing()))
    return;
  if (auto* screens = UIScreenManager::Instance()) screens->ShowScreen(ScreenType::Maps);
}

UIScreenStageRewards::Reward UIScreenStageRewards::GetOldestReward() {
  // The largest values make the first reward in the list win. An empty list would return them
  // unchanged, so UpdateData calls this only when something is pending.
  Reward oldest{INT_MAX, INT_MAX};
  for (const Reward& reward : PlayerProfile::chapterRewards) {
    if (reward.chapter <= oldest.chapter && reward.id <= oldest.id) oldest = reward;
  }
  return oldest;
}

void UIScreenStageRewards::ShowNeighbour(UIStageInfo* info, const std::optional<Reward>& reward) {
  if (!info) return;
  const Entry* entry = reward ? EntryOf(*reward) : nullptr;
  info->gameObject().SetActive(entry != nullptr);
  if (entry) info->Setup(reward->chapter, entry->stage);
}

void UIScreenStageRewards::UpdateData() {
  const bool pending = !PlayerProfile::chapterRewards.empty();
  if (claimButton) claimButton->SetActive(pending);
  if (claimCTA) claimCTA->set_enabled(!pending);
  const auto& rewards = TitleData::progressRewards;
  // With nothing pending, the title data names the reward that the player's chapter and stage lead
  // to.
  currentReward = pending ? GetOldestReward() : rewards.GetCurrentReward(PlayerProfile::chapter, PlayerProfile::stage);
  const Entry* entry = EntryOf(currentReward);
  // A missing entry is replaced by a default one, so the texts and tiles below need no null
  // checks; the current stage's panel is hidden in that case.
  const Entry shown = entry ? *entry : Entry{};
  if (currentStageInfo) {
    currentStageInfo->gameObject().SetActive(entry != nullptr);
    currentStageInfo->Setup(currentReward.chapter, shown.stage);
  }
  for (const auto& tile : lootItems)
    if (tile) tile->UpdateLoot(LootAmount(tile->lootType, shown));
  // Neighbours are sought from currentReward, so it must be set before this. Either may be absent,
  // at the ends of the tables for instance, and its panel is then hidden.
  ShowNeighbour(prevStageInfo.get(), rewards.GetPrevReward(currentReward.chapter, currentReward.id));
  ShowNeighbour(nextStageInfo.get(), rewards.GetNextReward(currentReward.chapter, currentReward.id));
  if (titleText) {
    // The stage is printed as stored but the chapter one higher: chapter 1, stage 10 reads "REACH
    // STAGE 10, Chapter 2", with the stage in yellow through rich text tags.
    titleText->set_text(fmt::format("REACH {0}STAGE {1}{2}, Chapter {3}", "<color=yellow>", shown.stage, "</color>",
                                    currentReward.chapter + 1));
  }
  if (claimCTA) {
    claimCTA->set_text(fmt::format("CLEAR STAGE {0}, CHAPTER {1} TO CLAIM", shown.stage, currentReward.chapter + 1));
  }
}

void UIScreenStageRewards::OnClickCollect() {
  PlayGeneric();
  // Without a pending reward currentReward is only a goal still to be reached, so it must not be
  // sent.
  if (PlayerProfile::chapterRewards.empty()) return;
  const engine::OwnerScope scope(life());
  Collect().Forget();
}

// Raises the network wait before the request and lowers it on every way out, including
// cancellation, since it would otherwise stay up.
engine::Task<void> UIScreenStageRewards::Collect() {
  Toggle(true);
  try {
    BackendUtils::Arguments args = {{"chapter", currentReward.chapter}, {"id", currentReward.id}};
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::CollectChapterRewardResponse>(
        "collectChapterReward", std::move(args));
    // A reply with an error leaves the profile and the screen as they were.
    if (!reply.error) {
      // The reply carries the whole remaining list and the full balances, so values are replaced,
      // not added to.
      PlayerProfile::chapterRewards = reply.chapterRewards;
      PlayerProfile::sc = reply.virtualCurrency.SC;
      PlayerProfile::hc = reply.virtualCurrency.HC;
      PlayerProfile::goldenKey = reply.virtualCurrency.GK;
      PlayerProfile::silverKey = reply.virtualCurrency.SK;
      PlayerProfile::energyData.Update(reply.energyData);
      if (auto* bar = UITopBar::Instance()) bar->UpdateData(true);
      // Must follow the new list, from which it chooses the next reward and decides whether the
      // claim button stays.
      UpdateData();
      AlertManager::Instance()->Publish(AlertType::hasChapterReward);
    }
  } catch (const engine::OperationCanceledException&) {
    Toggle(false);
    throw;
  } catch (const std::exception& e) {
    // The failure ends here with a log entry; a request that failed has not changed the pending
    // list, so the player can press claim again.
    engine::Debug::LogWarning(std::string("UIScreenStageRewards: the reward was not collected: ") + e.what());
  }
  Toggle(false);
}

void UIScreenStageRewards::OnClickBack() {
  PlayGeneric();
  if (auto* screens = UIScreenManager::Instance()) screens->ShowScreen(ScreenType::Maps);
}
