/*
 * Lets the player gather items of the same id and rarity and fuse them through the server. Reload
 * empties the slots and fills the grid; taps then reach OnEquipToggleItem, where the first pick
 * fixes the kind and UpdateLocked locks the tiles of other kinds. Fuse sends the instance ids from
 * the slots, and only a successful reply changes PlayerProfile and rebuilds the screen. The
 * entries of equipSlots and their tiles must be set, as the methods use them directly.
 */
#include "game/ui/menu/UIScreenFuse.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/CancellationToken.h"
#include "engine/core/Debug.h"
#include "engine/core/OwnerScope.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/BackendUtils.h"
#include "game/online/MyAnalytics.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UIPopupFusionReward.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

constexpr int kTopRarity = 5;

using Item = PlayerProfile::PlayerItem;

void PlayGeneric() {
  if (auto* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::UIButtonGeneric);
}

bool SameKind(const Item& a, const Item& b) { return a.id == b.id && a.rarity == b.rarity; }

// Joins the two fields SameKind compares into one map key: id "blade" at rarity 2 gives "blade2".
std::string FuseKey(const Item& item) { return item.id + std::to_string(item.rarity); }

}  // namespace

void UIScreenFuse::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void UIScreenFuse::OnEnable() {
  ShowFuseButton(false);
  Reload();
}

void UIScreenFuse::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // An open popup has first claim on the key. The same-frame check covers a popup that has just
  // closed on it, so that one press does not also leave the screen.
  if (auto* popups = UIPopupManagerMain::Instance(); popups && (popups->UsedBackBtnThisFrame() || popups->IsShowing()))
    return;
  if (auto* screens = UIScreenManager::Instance()) screens->ShowScreen(ScreenType::Equip);
}

void UIScreenFuse::Reload() {
  if (!PlayerProfile::loaded) return;
  // The slots are emptied before UpdateLocked runs, so no tile stays locked or selected because of
  // an earlier pick.
  EmptySlots();
  LoadGear();
  UpdateLocked();
  UpdateAlerts();
  RefreshLayout();
  ShowFuseButton(false);
}

void UIScreenFuse::LoadGear() {
  while (gearItems.size() < PlayerProfile::items.size()) {
    engine::GameObject* tile = itemTemplate ? engine::Instantiate(itemTemplate, gearTransform.get()) : nullptr;
    UIEquipGearButton* button = tile ? tile->GetComponent<UIEquipGearButton>() : nullptr;
    if (!button) {
      engine::Debug::LogError("UIScreenFuse: the item tile template makes no item tile");
      break;
    }
    gearItems.emplace_back(button);
  }
  std::vector<Item> sorted = PlayerProfile::items;
  // Sorting by type, id and rarity puts items that can be fused together side by side, with the
  // highest level first. make_tuple turns std::cref into a plain reference, so the ids are
  // compared without copying.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) {
    return std::make_tuple(static_cast<int>(a.type), std::cref(a.id), -a.rarity, -a.level) <
           std::make_tuple(static_cast<int>(b.type), std::cref(b.id), -b.rarity, -b.level);
  });
  std::size_t kept = 0;
  for (const Item& item : sorted) {
    // Items of rarity 5 and above are left out. kept advances only for items shown, so the tiles
    // fill from the front without gaps: 10 items with 2 at the top use 8 tiles, and the rest are
    // hidden below. The second test covers a grid left short by a failed template.
    if (item.rarity >= kTopRarity || kept >= gearItems.size()) continue;
    UIEquipGearButton& button = *gearItems[kept++];
    button.fusing = true;
    button.Setup(item, false);
    // The fusion slots show copies, so the grid tiles keep their creation order and need no
    // sibling reordering.
    button.transform().SetParent(gearTransform.get(), false);
  }
  for (std::size_t i = kept; i < gearItems.size(); ++i) gearItems[i]->gameObject().SetActive(false);
}

void UIScreenFuse::UpdateLocked() {
  const UIFuseSlot* first = equipSlots.empty() ? nullptr : equipSlots.front().get();
  const bool filled = first && first->equipped();
  for (const auto& button : gearItems) {
    if (!button->gameObject().activeSelf()) continue;
    // With the first slot empty, filled is false: its tile is not read and nothing is locked.
    button->UpdateLocked(filled && !SameKind(button->item, first->gear->item));
    button->UpdateSelected(SlotHolding(button->item.instanceId) != nullptr);
  }
}

void UIScreenFuse::UpdateAlerts() {
  std::map<std::string, int> owned;
  // Counts the whole profile list, so a kind's total does not depend on which tiles are active.
  for (const Item& item : PlayerProfile::items) ++owned[FuseKey(item)];
  // Three of a kind are needed, one for each slot: two copies give no alert, three mark each of
  // their tiles.
  for (const auto& button : gearItems)
    if (button->gameObject().activeSelf()) button->UpdateAlert(owned[FuseKey(button->item)] > 2);
}

void UIScreenFuse::RefreshLayout() {
  if (!gearTransform) return;
  auto* group = gearTransform->gameObject().GetComponentInChildren<engine::LayoutGroup>();
  if (!group) return;
  engine::RectTransform& rect = group->rectTransform();
  rect.set_anchoredPosition({rect.anchoredPosition().x, 0.f});
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UIScreenFuse::OnEquipToggleItem(const UIEquipGearButton& btn) {
  ShowFuseButton(false);
  if (UIFuseSlot* holding = SlotHolding(btn.item.instanceId)) {
    // The first slot sets the kind the others must match, so taking its item out empties them all.
    // Another slot is emptied on its own.
    if (holding == equipSlots.front().get())
      EmptySlots();
    else
      holding->OnEquipToggle(nullptr);
    UpdateLocked();
    return;
  }
  // Gaps are filled from the front: with slots 0 and 2 filled and 1 emptied, the next pick goes
  // into 1.
  const auto empty = std::find_if(equipSlots.begin(), equipSlots.end(), [](const auto& s) { return !s->equipped(); });
  if (empty == equipSlots.end()) return;
  UIFuseSlot& first = *equipSlots.front();
  if (!first.equipped()) {
    first.OnEquipToggle(&btn);
  } else {
    if (!SameKind(btn.item, first.gear->item)) return;
    (*empty)->OnEquipToggle(&btn);
    ShowFuseButton(std::all_of(equipSlots.begin(), equipSlots.end(), [](const auto& s) { return s->equipped(); }));
  }
  UpdateLocked();
}

void UIScreenFuse::OnClickFuse() {
  PlayGeneric();
  const engine::OwnerScope scope(life());
  Fuse().Forget();
}

engine::Task<void> UIScreenFuse::Fuse() {
  // The slots can change while the call is out, so the items and ids are copied out first. Each
  // slot is expected to be filled by now.
  std::vector<Item> items;
  std::vector<std::string> ids;
  for (const auto& slot : equipSlots) {
    items.push_back(slot->gear->item);
    ids.push_back(slot->gear->item.instanceId);
  }
  UIPopupManagerMain* popups = UIPopupManagerMain::Instance();
  // Held as a Ref and tested again after the wait, since the popup may be destroyed in the
  // meantime.
  engine::Ref<UIPopupFusionReward> popup = popups ? popups->ShowPopup<UIPopupFusionReward>(PopupType::FusionReward) : nullptr;
  if (popup) popup->Setup(items);
  try {
    BackendUtils::Arguments args = {{"instanceIds", ids}};
    const auto reply =
        co_await BackendUtils::ExecuteScript<Ferrovane::Json::ItemModifyResponse>("fuseItems", std::move(args));
    if (reply.success) {
      // The order matters: Reload builds the grid from the profile, and GetItemData looks up the
      // fused item there, so both need the reply applied first.
      Apply(reply);
      Reload();
      if (popup) popup->ShowReward(PlayerProfile::GetItemData(reply.instanceId));
      MyAnalytics::TrackItemFused(reply.itemClass, reply.rarity);
      co_return;
    }
    engine::Debug::LogWarning("UIScreenFuse: the fusion was refused: " + reply.error.value_or(""));
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("UIScreenFuse: the fusion failed: ") + e.what());
  }
  // Reached after a refusal or a caught failure. Success returns above and leaves the popup open
  // with the reward.
  if (popup) popup->gameObject().SetActive(false);
}

// The reply's currencies and blueprints replace the local values instead of being added to them,
// so the profile takes the server's totals. The top bar is refreshed last, once the new amounts
// are in place.
void UIScreenFuse::Apply(const Ferrovane::Json::ItemModifyResponse& reply) {
  PlayerProfile::UpdateItemData(reply.instanceId, reply.itemId, reply.itemClass, reply.rarity, reply.level);
  for (const std::string& id : reply.revokedId) PlayerProfile::RevokeItem(id);
  PlayerProfile::sc = reply.virtualCurrency.SC;
  PlayerProfile::hc = reply.virtualCurrency.HC;
  PlayerProfile::blueprints = reply.blueprints;
  if (UITopBar* bar = UITopBar::Instance()) {
    bar->OnRefreshButton(TopBarButtonType::HC, true);
    bar->OnRefreshButton(TopBarButtonType::SC, true);
  }
}

void UIScreenFuse::OnClickBack() {
  PlayGeneric();
  if (auto* screens = UIScreenManager::Instance()) screens->ShowScreen(ScreenType::Equip);
}

// A slot's tile is a copy, so the instance id, not the pointer, links it to its grid tile.
UIFuseSlot* UIScreenFuse::SlotHolding(const std::string& instanceId) const {
  for (const auto& slot : equipSlots)
    if (slot->Holds(instanceId)) return slot.get();
  return nullptr;
}

void UIScreenFuse::EmptySlots() {
  for (const auto& slot : equipSlots) slot->OnEquipToggle(nullptr);
}

void UIScreenFuse::ShowFuseButton(bool on) {
  if (fuseBtn) fuseBtn->SetActive(on);
}
