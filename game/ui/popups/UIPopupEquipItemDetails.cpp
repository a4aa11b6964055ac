/*
 * Shows one owned item and lets the player equip or upgrade it. Setup copies the item into
 * playerItem, joins its catalog tables with the profile's blueprints and skills, and writes the
 * labels and the upgrade button. Upgrade works from that copy: it checks the price, calls the
 * server, stores the reply in PlayerProfile and runs Setup again. The equipment screen owns the
 * selection, which OnEnable reads and OnDisable clears.
 */
#include "game/ui/popups/UIPopupEquipItemDetails.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/AssetManager.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfileStats.h"
#include "game/data/TitleData.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/BackendUtils.h"
#include "game/online/MyAnalytics.h"
#include "game/online/json/ScriptReplies.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/menu/UIScreenEquip.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupInsufficientSC.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

using AttackTypeBonus = Catalog::TechData::AttackTypeBonus;

void PlayClick() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->set_text(text);
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// A value outside the four cases gives an empty name, not an error.
std::string BonusName(AttackTypeBonus bonus) {
  switch (bonus) {
    case AttackTypeBonus::melee:
      return "melee";
    case AttackTypeBonus::range:
      return "range";
    case AttackTypeBonus::air:
      return "air";
    case AttackTypeBonus::ground:
      return "ground";
  }
  return {};
}

// Rounds to the nearest whole percent, with halves going to the even number in the default
// rounding mode: 0.125 gives 12 and 0.375 gives 38.
int Percent(float fraction) { return static_cast<int>(std::nearbyint(static_cast<double>(fraction * 100.f))); }

// The last resistance above 0, in the order damage, projectile, explosion, melee.
std::string ResistanceLine(const Catalog::ArmorData& armor) {
  // Each match overwrites the one before, so one line remains: damage 0.1 with melee 0.05 reads
  // "Collision resistance +5%".
  std::string line;
  const std::pair<float, const char*> lines[] = {{armor.damage_resistance, "Damage resistance +{0}%"},
                                                 {armor.projectile_resistance, "Projectile resistance +{0}%"},
                                                 {armor.explosion_resistance, "Explosion resistance +{0}%"},
                                                 {armor.melee_resistance, "Collision resistance +{0}%"}};
  for (const auto& [value, format] : lines)
    if (value > 0.f) line = fmt::format(fmt::runtime(format), Percent(value));
  return line;
}

// The label stands before the stat's number; extra goes on a line of its own and is left out when
// empty.
struct StatText {
  std::string label;
  std::string extra;
};

StatText StatTextOf(const PlayerProfile::PlayerItem& item, const Catalog* catalog) {
  switch (item.type) {
    case EquipType::Weapon:
      return {"Attack", {}};
    case EquipType::Armor: {
      const auto* armor = catalog ? catalog->GetItem<Catalog::ArmorData>(item.id) : nullptr;
      return {"Max HP", armor ? ResistanceLine(*armor) : std::string()};
    }
    case EquipType::Tech: {
      const auto* tech = catalog ? catalog->GetItem<Catalog::TechData>(item.id) : nullptr;
      return {fmt::format("Damage to {0} units", tech ? BonusName(tech->attackTypeBonus) : std::string()), {}};
    }
    case EquipType::Drone:
      return {"Own attack", {}};
    default:
      return {};
  }
}

// The catalog's maximum level, base stat and stat per level at the item's rarity; zeros (logged)
// when the item or its rarity is not in the catalog.
struct Tables {
  int maxLevel = 0;
  int base = 0;
  int perLevel = 0;
};

// Zeros mean a maximum level of 0, so Setup finds no next level and hides the upgrade button.
Tables TablesOf(const PlayerProfile::PlayerItem& item, const Catalog* catalog) {
  const Catalog::ItemData* record = catalog ? catalog->GetItem(item.id) : nullptr;
  if (!record) return {};
  // Checked before indexing, since the three tables below are read at the rarity without further
  // tests.
  if (!record->HasRarity(item.rarity)) {
    engine::Debug::LogError("UIPopupEquipItemDetails: \"" + item.id + "\" has no tables for rarity " +
                            std::to_string(item.rarity) + "; it cannot be upgraded");
    return {};
  }
  const auto r = static_cast<std::size_t>(item.rarity);
  return {record->max_level[r], record->stat_base[r], record->stat_per_level[r]};
}

// The bonus is worked out from the stat itself, so it must be added to the finished sum of base
// and levels, not to each part.
int WithBonus(std::int64_t stat, int berserker) {
  const int value = static_cast<int>(stat);
  return value + PlayerProfileStats::BerserkerBonus(value, berserker);
}

}  // namespace

// Reads the screen's selection, which must therefore be set before the popup is activated. With
// none selected, the icon and the toggle label stay as they were.
void UIPopupEquipItemDetails::OnEnable() {
  UIScreenEquip* screen = UIScreenEquip::Instance();
  UIEquipGearButton* selected = screen ? screen->SelectedEquipItem() : nullptr;
  if (!selected) return;
  if (itemIcon && selected->itemIcon) itemIcon->set_sprite(selected->itemIcon->sprite());
  // Equipped state is looked up by instance id, so two copies of the same item are told apart.
  SetText(equipUnequipToggle, PlayerProfile::IsItemEquipped(selected->item.instanceId) ? "UNEQUIP" : "EQUIP");
}

void UIPopupEquipItemDetails::OnDisable() {
  if (UIScreenEquip* screen = UIScreenEquip::Instance()) screen->set_SelectedEquipItem(nullptr);
}

// The tables are indexed by the zero-based current level: with nine entries in each, levels 0 to 8
// have a cost and level 9 gives nullopt. Both tables must reach the level, since the two costs are
// paid together.
std::optional<UIPopupEquipItemDetails::Cost> UIPopupEquipItemDetails::UpgradeCost(const PlayerProfile::PlayerItem& item) {
  const auto& costs = TitleData::upgradesData;
  const auto level = static_cast<std::size_t>(item.level);
  if (item.level < 0 || level >= costs.scCost.size() || level >= costs.bpCost.size()) {
    engine::Debug::LogError("UIPopupEquipItemDetails: the upgrade tables have no cost for level " +
                            std::to_string(item.level) + " of \"" + item.instanceId + "\"; it cannot be upgraded");
    return std::nullopt;
  }
  return Cost{costs.scCost[level], costs.bpCost[level]};
}

void UIPopupEquipItemDetails::Setup(const PlayerProfile::PlayerItem& item) {
  playerItem = item;
  AssetManager* assets = AssetManager::Instance();
  // Without an asset manager an empty record stands in, so the texts below come out blank and need
  // no null checks.
  const auto asset = assets ? assets->GetItemAsset(item.id) : std::make_shared<AssetData>();
  // A negative rarity would turn into a huge index, so it is ruled out before the icon and colour
  // lookups.
  const bool knownRarity = item.rarity >= 0;
  const auto r = static_cast<std::size_t>(item.rarity);
  SetText(itemName, Upper(asset->itemName));
  SetText(itemDesc, asset->description);
  if (itemIcon && knownRarity && r < asset->icon.size()) itemIcon->set_sprite(SpriteLibrary::Get(asset->icon[r]));
  if (bpIcon && assets && assets->sprites) {
    const auto& icons = assets->sprites->bluePrintIcons;
    const auto kind = static_cast<std::size_t>(item.type);
    // Types below Weapon have no blueprint icon and leave the current one in place.
    if (item.type >= EquipType::Weapon && kind < icons.size()) bpIcon->set_sprite(SpriteLibrary::Get(icons[kind]));
  }

  const Catalog* catalog = Catalog::Instance();
  const Tables tables = TablesOf(item, catalog);
  // Levels count from zero: with a maximum of 10, level 8 still has a next one, while level 9
  // reads "Lv. 10/10" and has none. UpgradeCost is then not asked, so a finished item logs no
  // error.
  const bool hasNext = static_cast<std::int64_t>(item.level) + 1 < tables.maxLevel;
  const std::optional<Cost> cost = hasNext ? UpgradeCost(item) : std::nullopt;
  // Only blueprints decide this. A shortage of SC leaves the button usable, because Upgrade
  // answers it with a popup of its own.
  const bool upgradable = cost && PlayerProfile::GetBlueprint(item.type) >= cost->blueprints;

  const int berserker = PlayerProfile::GetSkillValue(SkillType::Berserker);
  // With base 100 and 10 per level, level 4 gives 140 before the bonus. The product is taken in 64
  // bits so that it cannot overflow int.
  const int stat = WithBonus(tables.base + static_cast<std::int64_t>(tables.perLevel) * item.level, berserker);
  std::string preview;
  if (upgradable) {
    const int next = WithBonus(tables.base + static_cast<std::int64_t>(tables.perLevel) * (item.level + 1), berserker);
    // The difference is taken after both bonuses, so the preview includes what Berserker adds to
    // the gain. In the example above, with no bonus, it is 150 - 140, shown as + 10.
    preview = fmt::format("(<color=yellow>+ {0}</color>)", next - stat);
  }
  const StatText text = StatTextOf(item, catalog);
  std::string stats = "<color=yellow>" + asset->statsDesc + "</color>\n";
  stats += fmt::format("{0} + {1} {2}", text.label, stat, preview);
  if (!text.extra.empty()) stats += "\n" + text.extra;
  SetText(itemStats, stats);

  ShowCosts(item, hasNext, cost, upgradable);
  SetText(itemLvl, fmt::format("Lv. {0}/{1}", item.level + 1, tables.maxLevel));
  SetText(itemRarity, Upper(Ferrovane::Utils::Utils::RarityString(item.rarity)));
  if (assets && assets->colors && knownRarity && r < assets->colors->rarityColors.size())
    for (const auto& graphic : rarityPaint)
      if (graphic) graphic->set_color(assets->colors->rarityColors[r]);
}

// Missing blueprints leave the button visible but disabled; having no next level hides it. Without
// a cost the needed count reads "-".
void UIPopupEquipItemDetails::ShowCosts(const PlayerProfile::PlayerItem& item, bool hasNext,
                                        const std::optional<Cost>& cost, bool upgradable) {
  const std::string needed = cost ? std::to_string(cost->blueprints) : "-";
  SetText(upgradeBPPrice, fmt::format("{0} Blueprints\n<color=yellow>{1}/{2}</color>", EnumText::Name(item.type),
                                      PlayerProfile::GetBlueprint(item.type), needed));
  if (cost) SetText(upgradeSCPrice, "x" + std::to_string(cost->sc));
  if (upgradeButton) {
    upgradeButton->set_interactable(upgradable);
    upgradeButton->gameObject().SetActive(hasNext);
  }
}

void UIPopupEquipItemDetails::OnClickEquipToggle() {
  PlayClick();
  // Must come before hiding the popup, because OnDisable clears the screen's selected item.
  if (UIScreenEquip* screen = UIScreenEquip::Instance()) screen->OnEquipToggleItem();
  gameObject().SetActive(false);
}

void UIPopupEquipItemDetails::OnClickUpgrade() {
  PlayClick();
  Upgrade().Forget();
}

engine::Task<void> UIPopupEquipItemDetails::Upgrade() {
  // Cost and balance are looked up afresh at each attempt, not kept from Setup.
  const std::optional<Cost> cost = UpgradeCost(playerItem);
  if (!cost) co_return;
  if (PlayerProfile::sc < cost->sc) {
    UIPopupManagerMain* popups = UIPopupManagerMain::Instance();
    auto* missing = popups ? popups->ShowPopup<UIPopupInsufficientSC>(PopupType::InsufficientSC) : nullptr;
    // The other popup may run this callback after this one is gone, hence the checked Ref. It goes
    // back through OnClickUpgrade, so the balance is tested again.
    engine::Ref<UIPopupEquipItemDetails> self(this);
    if (missing) missing->Setup(cost->sc - PlayerProfile::sc, [self] {
      if (self) self->OnClickUpgrade();
    });
    co_return;
  }
  if (UINetworkWait* wait = UINetworkWait::Instance()) wait->Toggle(true);
  // Copied before the await, so the refresh below uses the id that was sent even if Setup has
  // replaced playerItem meanwhile.
  const std::string instanceId = playerItem.instanceId;
  BackendUtils::Arguments arguments = BackendUtils::Arguments::object();
  arguments["instanceId"] = instanceId;
  try {
    const auto reply =
        co_await BackendUtils::ExecuteScript<Ferrovane::Json::ItemModifyResponse>("upgradeItem", std::move(arguments));
    if (reply.success) {
      PlayerProfile::UpdateItemData(reply.instanceId, reply.itemId, reply.itemClass, reply.rarity, reply.level);
      PlayerProfile::blueprints = reply.blueprints;
      PlayerProfile::sc = reply.virtualCurrency.SC;
      PlayerProfile::hc = reply.virtualCurrency.HC;
      if (UITopBar* bar = UITopBar::Instance()) {
        bar->OnRefreshButton(TopBarButtonType::HC, true);
        bar->OnRefreshButton(TopBarButtonType::SC, true);
      }
      // Runs after the profile is updated, since it reads the blueprint count from there and would
      // otherwise show the old one.
      Setup(PlayerProfile::GetItemData(instanceId));
      if (UIScreenEquip* screen = UIScreenEquip::Instance()) screen->Reload();
      MyAnalytics::TrackItemLevel(reply.itemClass, reply.level);
    } else {
      engine::Debug::LogWarning("UIPopupEquipItemDetails: the server did not upgrade \"" + instanceId + "\"" +
                                (reply.error ? ": " + *reply.error : std::string()));
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("UIPopupEquipItemDetails: the upgrade failed: ") + e.what());
  }
  // Hides the overlay after a success, a refusal or a logged failure, without creating one if none
  // is shown.
  if (UINetworkWait::IsShown()) UINetworkWait::Instance()->Toggle(false);
}
