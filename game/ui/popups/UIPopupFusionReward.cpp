/*
 * Plays a fusion in two stages around the caller's wait for the result. Setup places three items
 * and shakes them without end; ShowReward stops that and starts End, which draws the tiles
 * together, covers the swap with a glow and shows the old and new stats. The exit button stays
 * disabled between the two calls, and prevItem carries the first input item over to the final
 * view.
 */
#include "game/ui/popups/UIPopupFusionReward.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/data/AssetManager.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfileStats.h"
#include "game/data/TitleData.h"
#include "game/foundation/utils/Utils.h"

namespace {

// Used as radians per second, so a tile makes about 6.4 swings a second.
constexpr float kShakeSpeed = 40.f;
constexpr float kShakeDegrees = 5.f;
// The three rates are shares of a stage per second: converging takes about 0.33 s, the flash 0.2 s
// in and 0.4 s out.
constexpr float kConvergeRate = 3.f;
constexpr float kFlashInRate = 5.f;
constexpr float kFlashOutRate = 2.5f;

// An item's stat at a rarity and level with the Berserker bonus, saturated to the int range.
int BonusStat(const Catalog::ItemData& data, int rarity, int level, int berserker) {
  const auto r = static_cast<std::size_t>(rarity);
  // Summed in 64 bits: a base of 2000000000 with 100000000 per level at level 2 is 2200000000,
  // clamped to 2147483647 before the bonus is taken.
  const std::int64_t raw = static_cast<std::int64_t>(data.stat_base[r]) +
                           static_cast<std::int64_t>(data.stat_per_level[r]) * level;
  const int stat = static_cast<int>(std::clamp<std::int64_t>(raw, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
  return stat + PlayerProfileStats::BerserkerBonus(stat, berserker);
}

// Null for other types, in which case SetStats leaves the label unchanged.
const char* StatNameOf(EquipType type) {
  switch (type) {
    case EquipType::Weapon:
      return "Attack";
    case EquipType::Armor:
      return "Max HP";
    case EquipType::Tech:
      return "Damage to X units";
    case EquipType::Drone:
      return "Own attack";
    default:
      return nullptr;
  }
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->set_text(text);
}

}  // namespace

void UIPopupFusionReward::Setup(const std::vector<PlayerItem>& playerItems) {
  // Checked before anything changes, so a short list leaves the view as it was. Items beyond the
  // third are ignored.
  if (playerItems.size() < items.size()) {
    engine::Debug::LogError("UIPopupFusionReward: a fusion needs three items, got " + std::to_string(playerItems.size()));
    return;
  }
  prevItem = playerItems[0];
  SnapToPivots(startPivots);
  ToggleEndGO(false);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) ShowItem(i, playerItems[static_cast<std::size_t>(i)]);
  if (exitBtn) exitBtn->set_interactable(false);
  if (glow) glow->gameObject().SetActive(false);
  // Ends a shake or reveal left from an earlier fusion, so that two routines never move the same
  // tiles.
  StopAllRoutines();
  StartRoutine(Shake());
}

void UIPopupFusionReward::ShowReward(const PlayerItem& finalItem) {
  StopAllRoutines();
  if (!gameObject().activeInHierarchy()) return;  // closed meanwhile: the profile has the result
  StartRoutine(End(finalItem));
}

void UIPopupFusionReward::OnClickClose() {
  // Other ways of closing also arrive here, so the button's state is tested and not just relied on
  // to block taps.
  if (exitBtn && !exitBtn->interactable()) return;
  UIPopup::OnClickClose();
}

engine::Routine UIPopupFusionReward::Shake() {
  // A random phase for each tile keeps them from swinging in step.
  for (float& offset : startOffset) offset = engine::Random::Range(-100.f, 100.f);
  while (true) {
    ShakeViews();
    co_await engine::NextFrame{};
  }
}

engine::Routine UIPopupFusionReward::End(PlayerItem finalItem) {
  // Enabled before the animation, so the player need not wait for its end to close.
  if (exitBtn) exitBtn->set_interactable(true);
  // The first tile's pivot is the meeting point: that tile stays put and the others move to it.
  const engine::Vector3 centre = startPivots[0] ? startPivots[0]->position() : engine::Vector3{};
  for (float progress = 0.f; progress < 1.f;) {
    // Advanced before use, so the last pass runs at 1 or more and no tile stops short. The two
    // glow loops work the same way.
    progress += engine::Time::deltaTime * kConvergeRate;
    ShakeViews();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] && startPivots[i])
        items[i]->transform().set_position(engine::Vector3::Lerp(startPivots[i]->position(), centre, progress));
    co_await engine::NextFrame{};
  }
  const engine::Color color = glow ? glow->color() : engine::Color{};
  if (glow) glow->gameObject().SetActive(true);
  // Set to zero in the same frame as the activation, so the glow does not appear at its old size
  // first.
  SetGlow(0.f, color);
  for (float progress = 0.f; progress < 1.f;) {
    progress += engine::Time::deltaTime * kFlashInRate;
    SetGlow(engine::Mathf::Lerp(0.f, 1.f, progress), color);
    co_await engine::NextFrame{};
  }
  // Done while the glow is at full strength, which covers the jump. Snapping also replaces the
  // tilt left by the shake.
  SnapToPivots(endPivots);
  // The first two views both show the result; the third shows the item it came from.
  ShowItem(0, finalItem);
  ShowItem(1, finalItem);
  ShowItem(2, prevItem);
  SetStats(finalItem);
  ToggleEndGO(true);
  for (float progress = 0.f; progress < 1.f;) {
    progress += engine::Time::deltaTime * kFlashOutRate;
    SetGlow(engine::Mathf::Lerp(1.f, 0.f, progress), color);
    co_await engine::NextFrame{};
  }
  if (glow) glow->gameObject().SetActive(false);
}

// Only z is written: it swings between -5 and 5 degrees, while x and y keep their values.
void UIPopupFusionReward::ShakeViews() {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    engine::Transform& view = items[i]->transform();
    const engine::Vector3 angles = view.eulerAngles();
    const float z = engine::Mathf::Sin(startOffset[i] + engine::Time::time * kShakeSpeed) * kShakeDegrees;
    view.set_eulerAngles({angles.x, angles.y, z});
  }
}

// One amount drives both size and opacity; the colour's own alpha is ignored.
void UIPopupFusionReward::SetGlow(float amount, engine::Color color) {
  if (!glow) return;
  glow->transform().set_localScale({amount, amount, amount});
  glow->set_color({color.r, color.g, color.b, amount});
}

void UIPopupFusionReward::ShowItem(int view, const PlayerItem& item) {
  if (const auto& tile = items[static_cast<std::size_t>(view)]) tile->Setup(item, false);
}

// A tile or pivot that is not set is skipped and the rest are still placed.
void UIPopupFusionReward::SnapToPivots(const Pivots& pivots) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i] || !pivots[i]) continue;
    items[i]->transform().set_position(pivots[i]->position());
    items[i]->transform().set_rotation(pivots[i]->rotation());
  }
}

void UIPopupFusionReward::ToggleEndGO(bool active) {
  for (const auto& object : enableOnEnd)
    if (object) object->SetActive(active);
}

void UIPopupFusionReward::SetStats(const PlayerItem& item) {
  const int r = item.rarity;
  if (const char* name = StatNameOf(item.type)) Write(statName, name);
  const Catalog* catalog = Catalog::Instance();
  const Catalog::ItemData* data = catalog ? catalog->GetItem(item.id) : nullptr;
  // The old column needs the rarity below, so rarity 0 has nothing to compare with.
  if (data && r >= 1 && data->HasRarity(r) && data->HasRarity(r - 1)) {
    const int berserker = TitleData::skillsData.GetSkillStat(SkillType::Berserker,
                                                             PlayerProfile::GetSkillLevel(SkillType::Berserker));
    // Both columns use the result's level. At level 4, base 100 with 10 per level against base 150
    // with 15 gives 140 and 210 before the bonus.
    Write(statPrevValue, "+" + std::to_string(BonusStat(*data, r - 1, item.level, berserker)));
    Write(statNewValue, "+" + std::to_string(BonusStat(*data, r, item.level, berserker)));
    Write(maxLevelPrevValue, std::to_string(data->max_level[static_cast<std::size_t>(r - 1)]));
    Write(maxLevelNewValue, std::to_string(data->max_level[static_cast<std::size_t>(r)]));
  } else {
    engine::Debug::LogError("UIPopupFusionReward: no stats to compare for \"" + item.id + "\" at rarity " +
                            std::to_string(r));
    // Blanked so that an earlier fusion's numbers do not remain.
    for (const auto* label : {&statPrevValue, &statNewValue, &maxLevelPrevValue, &maxLevelNewValue}) Write(*label, "");
  }
  Write(itemRarity, Ferrovane::Utils::Utils::RarityString(r));
  if (AssetManager* assets = AssetManager::Instance()) {
    Write(itemName, assets->GetItemAsset(item.id)->itemName);
    // The conditional makes a temporary vector, which the const reference keeps alive for this
    // block. Without a palette it is empty and the paint is left alone.
    const auto& colors = assets->colors ? assets->colors->rarityColors : std::vector<engine::Color>{};
    if (r >= 0 && static_cast<std::size_t>(r) < colors.size()) {
      for (const auto& graphic : rarityPaint)
        if (graphic) graphic->set_color(colors[static_cast<std::size_t>(r)]);
    }
  }
}
