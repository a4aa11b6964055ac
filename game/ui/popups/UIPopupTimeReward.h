#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/UILootItem.h"
#include "game/ui/popups/UIPopup.h"

// The timed reward: the playtime since it was last collected, the SC and blueprints accrued (the
// blueprints previewed from the stored seed, drawn as the server draws them), and the claim
// through "collectTimeReward". Refreshes every half second of real time while open.
class UIPopupTimeReward : public UIPopup {
 public:
  static constexpr float kUpdatePeriod = 0.5f;
  // The server's bound on blueprint draws, so a table of zero-second draws ends.
  static constexpr int kMaxDraws = 1'000'000;

  engine::Ref<engine::Text> timer;
  engine::Ref<engine::Text> rewardPerMinute;
  std::vector<engine::Ref<UILootItem>> items;  // one SC tile and one per blueprint kind
  engine::Ref<engine::GameObject> collectButton;

  void OnEnable() override;

  void UpdateInfo();
  int CalculateSC() const;
  std::array<int, 4> CalculateBlueprints() const;
  void OnClickClaim();

  // The previews for a given elapsed time (ms), from the title data and the Benefits level.
  static int CalculateSC(std::int64_t elapsedMs, int perMinute);
  // Blueprints (weapon, armor, tech, drone) drawn from `seed` over min(elapsed, maxTime); none
  // when blueprintMaxTime is not positive.
  static std::array<int, 4> CalculateBlueprints(std::int64_t seed, std::int64_t elapsedMs);

 private:
  std::int64_t Elapsed() const;
  static int PerMinute();
  engine::Routine UpdateLoop();
  engine::Task<void> Claim();
};
