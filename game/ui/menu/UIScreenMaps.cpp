/*
 * Fills the home screen's labels from the player's profile and the title data each time the screen
 * is enabled; nothing is refreshed while it stays open. The button handlers play a sound and pass
 * control to the profile, the screen manager or the popup manager, and do nothing more when that
 * instance is absent.
 */
#include "game/ui/menu/UIScreenMaps.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Debug.h"
#include "game/data/AssetManager.h"
#include "game/data/Const.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/MyProfile.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

void Play(Sfx sfx) {
  if (auto* sounds = SoundFxManager::Instance()) sounds->PlaySfx(sfx);
}

}  // namespace

// With 5 chapters, 7 gives 4 and -2 gives 0. A missing AssetManager counts as no chapters and
// gives -1.
int UIScreenMaps::ChapterAssetIndex(int chapter) {
  AssetManager* assets = AssetManager::Instance();
  const int count = assets ? static_cast<int>(assets->chapters.size()) : 0;
  if (count == 0) {
    engine::Debug::LogError("UIScreenMaps: there are no chapters to show");
    return -1;
  }
  if (chapter < 0 || chapter >= count) {
    engine::Debug::LogError("UIScreenMaps: chapter " + std::to_string(chapter) + " is past the " +
                            std::to_string(count) + " chapters; showing the last");
    return chapter < 0 ? 0 : count - 1;
  }
  return chapter;
}

void UIScreenMaps::OnEnable() {
  if (energyCostPlay) energyCostPlay->set_text("x" + std::to_string(Const::ENERGY_PLAY_COST));
  if (timeRewardButton) timeRewardButton->SetActive(PlayerProfile::GetSkillLevel(SkillType::Benefits) >= 0);
  const int current = PlayerProfile::currentChapter();
  if (mapTitleText) {
    const int index = ChapterAssetIndex(current);
    // An index of 0 or more proves that the AssetManager exists, because ChapterAssetIndex returns
    // -1 without one.
    mapTitleText->set_text(index < 0 ? "" : AssetManager::Instance()->chapters[index]->chapterName);
  }
  const auto& rewards = TitleData::progressRewards;
  const int max = rewards.GetMaxStage(current);
  // A chapter before the one reached counts as finished and shows its full count, such as 50/50;
  // otherwise the stored stage is shown.
  const bool finished = current < PlayerProfile::chapter;
  if (topStageText) topStageText->set_text(fmt::format("TOP STAGE: {0}/{1}", finished ? max : PlayerProfile::stage, max));
  if (reachStageText) {
    // Uses the chapter reached, not the chosen one. Chapters count from 0, so chapter 2 is printed
    // as 3.
    reachStageText->set_text(fmt::format("REACH: {0}-{1}", PlayerProfile::chapter + 1,
                                         rewards.GetNextStage(PlayerProfile::chapter, PlayerProfile::stage)));
  }
}

void UIScreenMaps::OnClickPlay() {
  Play(Sfx::UIButtonBuy);
  if (auto* profile = MyProfile::Instance()) profile->EnterGame(true);
}

void UIScreenMaps::OnClickCollect() {
  Play(Sfx::UIButtonGeneric);
  if (auto* screens = UIScreenManager::Instance()) screens->ShowScreen(ScreenType::StageRewards);
}

void UIScreenMaps::OnClickTimeRewards() {
  Play(Sfx::UIButtonGeneric);
  if (auto* popups = UIPopupManagerMain::Instance()) popups->ShowPopup(PopupType::TimeRewards);
}
