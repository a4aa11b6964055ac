/*
 * Previews the timed reward and collects it. A routine keeps calling UpdateInfo, which derives the
 * playtime, SC and blueprints afresh from the backend timestamp and the stored start time and
 * seed, so nothing accumulates between refreshes. The preview grants nothing: Claim asks the
 * backend and copies balances, blueprints and the next reward state from its reply.
 */
#include "game/ui/popups/UIPopupTimeReward.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Debug.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/RoutineWaits.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/utils/RandomNumberGenerator.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/BackendUtils.h"
#include "game/online/json/ScriptReplies.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UINetworkWait.h"

namespace {

void Toggle(bool on) {
  if (auto* wait = UINetworkWait::Instance()) wait->Toggle(on);
}

}  // namespace

void UIPopupTimeReward::OnEnable() { StartRoutine(UpdateLoop()); }

engine::Routine UIPopupTimeReward::UpdateLoop() {
  while (true) {
    UpdateInfo();
    co_await engine::WaitForSecondsRealtime{kUpdatePeriod};
  }
}

std::int64_t UIPopupTimeReward::Elapsed() const {
  return ProfileSession::backendTimestamp() - PlayerProfile::timeReward.startTime;
}

// The SC earned per minute is the stat of the Benefits skill at the player's current level.
int UIPopupTimeReward::PerMinute() {
  return TitleData::skillsData.GetSkillStat(SkillType::Benefits, PlayerProfile::GetSkillLevel(SkillType::Benefits));
}

void UIPopupTimeReward::UpdateInfo() {
  const std::int64_t elapsed = Elapsed();
  if (collectButton) collectButton->SetActive(elapsed >= TitleData::timeRewardData.minTime);
  if (timer) timer->set_text("TOTAL PLAYTIME\n" + Ferrovane::Utils::Utils::FormatTime(elapsed, true));
  const auto blueprints = CalculateBlueprints();
  const int sc = CalculateSC();
  for (const auto& tile : items) {
    if (!tile) continue;
    // Blueprint loot types count from 1, so type 1 reads blueprints[0]. A type of 0 wraps to a
    // huge index, which the size check below turns into a count of 0.
    const auto kind = static_cast<std::size_t>(tile->lootType) - 1;
    tile->UpdateLoot(tile->lootType == LootType::SC ? sc : kind < blueprints.size() ? blueprints[kind] : 0);
  }
  if (rewardPerMinute) rewardPerMinute->set_text(fmt::format("+{0}/m", PerMinute()));
}

int UIPopupTimeReward::CalculateSC() const { return CalculateSC(Elapsed(), PerMinute()); }

std::array<int, 4> UIPopupTimeReward::CalculateBlueprints() const {
  return CalculateBlueprints(PlayerProfile::timeReward.blueprintSeed, Elapsed());
}

int UIPopupTimeReward::CalculateSC(std::int64_t elapsedMs, int perMinute) {
  const std::int64_t span = std::clamp<std::int64_t>(elapsedMs, 0, TitleData::timeRewardData.maxTime);
  // Only whole minutes pay: 150000 ms at 5 per minute gives 2 * 5 = 10. A negative elapsed time
  // was clamped to 0 and pays nothing.
  const auto product = static_cast<float>(static_cast<std::int64_t>(perMinute) * (span / 60000));
  return static_cast<int>(std::floor(product));
}

std::array<int, 4> UIPopupTimeReward::CalculateBlueprints(std::int64_t seed, std::int64_t elapsedMs) {
  std::array<int, 4> counts{};
  const std::int64_t maxSeconds = TitleData::timeRewardData.blueprintMaxTime;
  const std::int64_t maxTime = TitleData::timeRewardData.maxTime;
  // As the server: no draws without a positive delay bound or span cap.
  if (maxSeconds <= 0 || maxTime <= 0) return counts;
  std::int64_t left = std::min(elapsedMs, maxTime);
  Ferrovane::Utils::RandomNumberGenerator random(seed);
  try {
    for (int draw = 0; draw < kMaxDraws; ++draw) {
      // Each round spends a random delay, then draws the kind of one blueprint. With 10000 ms left
      // and delays of 4, 5 and 3 s, the remainder goes 6000, 1000, -2000, so two blueprints are
      // counted. Both draws come from one generator, so changing their order or number changes
      // every later result for the same seed.
      left -= random.NextRange(0, maxSeconds) * 1000;
      if (left < 0) break;
      counts[static_cast<std::size_t>(random.NextRange(0, 3))] += 1;
    }
  } catch (const std::invalid_argument&) {
    engine::Debug::LogError("UIPopupTimeReward: blueprintMaxTime " + std::to_string(maxSeconds) + " is too large");
    // Drops the counts gathered so far, so a rejected range previews no blueprints instead of a
    // partial result.
    return {};
  }
  return counts;
}

void UIPopupTimeReward::OnClickClaim() {
  // Repeats the minimum-time test that UpdateInfo uses for the button, so an early call sends no
  // request.
  if (Elapsed() < TitleData::timeRewardData.minTime) return;
  const engine::OwnerScope scope(life());
  Claim().Forget();
}

engine::Task<void> UIPopupTimeReward::Claim() {
  Toggle(true);
  if (auto* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::UIButtonGeneric);
  try {
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::CollectTimeRewardResponse>("collectTimeReward");
    if (reply.success) {
      PlayerProfile::hc = reply.virtualCurrency.HC;
      PlayerProfile::sc = reply.virtualCurrency.SC;
      if (auto* bar = UITopBar::Instance()) {
        bar->OnRefreshButton(TopBarButtonType::HC, true);
        bar->OnRefreshButton(TopBarButtonType::SC, true);
      }
      PlayerProfile::blueprints = reply.blueprints;
      // The new state brings its own start time and seed, from which the next preview is computed.
      // It is stored before the alert is published, so a listener reading the profile finds the
      // new values.
      PlayerProfile::timeReward = reply.timeReward;
      AlertManager::Instance()->Publish(AlertType::hasTimeReward);
    }
  } catch (const engine::OperationCanceledException&) {
    // Rethrowing skips the code after the try block, so the wait display has to be switched off
    // here as well.
    Toggle(false);
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("UIPopupTimeReward: the reward was not collected: ") + e.what());
  }
  Toggle(false);
  // Reached after a logged failure too; the stored reward state is then unchanged, and reopening
  // the popup shows the same accrual.
  gameObject().SetActive(false);
}
