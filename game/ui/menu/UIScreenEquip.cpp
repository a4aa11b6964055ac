/*
 * Builds the equipment grid and slots from PlayerProfile and saves equip changes to the server.
 * Reload hands the pooled tiles out anew in sorted order, then moves the equipped ones from the
 * grid into their slots. A change goes into PlayerProfile::equippedItems at once and is noted
 * through NoteEquipChange. Leaving the screen sends the whole list, one call at a time, and the
 * list in the reply is taken over only if nothing changed in the meantime.
 */
#include "game/ui/menu/UIScreenEquip.h"

#include <algorithm>
#include <exception>
#include <string>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PlayerProfileStats.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/BackendUtils.h"
#include "game/online/json/ScriptReplies.h"
#include "game/ui/menu/UIScreenManager.h"

namespace {

void PlayClick() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
}

void Publish(AlertType type) {
  if (AlertManager* alerts = AlertManager::Instance()) alerts->Publish(type);
}

}  // namespace

void UIScreenEquip::Awake() { instance_ = this; }

// Only the registered screen clears the pointer, so destroying an older one leaves a newer one
// reachable.
void UIScreenEquip::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void UIScreenEquip::OnEnable() {
  if (PlayerProfile::loaded) Reload();
}

void UIScreenEquip::OnDisable() {
  SaveEquipped();
  // The marks are reset before the alert is published, so a listener that checks them in response
  // finds them cleared.
  PlayerProfile::ResetNewItems();
  Publish(AlertType::hasNewItem);
}

std::vector<PlayerProfile::PlayerItem> UIScreenEquip::Sorted(std::vector<PlayerProfile::PlayerItem> items,
                                                             SortMode mode) {
  using Item = PlayerProfile::PlayerItem;
  // Rarity and level descending, kind and catalog id ascending.
  using Key = std::tuple<int, int, const std::string&, int>;
  // Negated rarity and level turn the ascending tuple order round: rarity 4 becomes -4 and sorts
  // before rarity 2 as -2. The id is held by reference, which is fine as a key lives only for one
  // comparison.
  const auto key = [mode](const Item& item) {
    const int rarity = -item.rarity;
    const int type = static_cast<int>(item.type);
    return mode == SortMode::bySlot ? Key{type, rarity, item.id, -item.level} : Key{rarity, type, item.id, -item.level};
  };
  // Items equal in all four fields keep their profile order, so identical ones don't swap places
  // between reloads.
  std::stable_sort(items.begin(), items.end(), [&key](const Item& a, const Item& b) { return key(a) < key(b); });
  return items;
}

void UIScreenEquip::Reload() {
  // Noted before LoadGear, which may give the selected tile a different item.
  const std::string selected = _selectedEquipItem ? _selectedEquipItem->item.instanceId : std::string();
  if (slotSelector) slotSelector->gameObject().SetActive(false);
  if (sortModeText) sortModeText->set_text(sortMode == SortMode::bySlot ? "By Slot" : "By Rarity");
  LoadBlueprints();
  // LoadGear has to run before LoadEquipped. It pulls the tiles in use back into the grid, which
  // empties the slots; a slot that still held its tile would take the same tile as a request to
  // send it back.
  LoadGear();
  LoadEquipped();
  RefreshLayout();
  if (playerStatAttackText) playerStatAttackText->set_text(std::to_string(PlayerProfileStats::GetPlayerDamage()));
  if (playerStatHPText) playerStatHPText->set_text(std::to_string(PlayerProfileStats::GetPlayerHP()));
  // The tiles were handed out again in the new order: keep the selection on the same item.
  if (_selectedEquipItem) _selectedEquipItem = ButtonOf(selected);
}

void UIScreenEquip::LoadBlueprints() {
  for (const auto& button : blueprintItems)
    if (button) button->UpdateData();
}

void UIScreenEquip::LoadGear() {
  const auto& items = PlayerProfile::items;
  // Tiles are reused and only the shortfall is made: 12 items with 10 tiles instantiate 2.
  while (gearItems.size() < items.size()) {
    engine::GameObject* made = itemTemplate ? engine::Instantiate(itemTemplate, gearTransform.get()) : nullptr;
    UIEquipGearButton* button = made ? made->GetComponent<UIEquipGearButton>() : nullptr;
    if (!button) {
      engine::Debug::LogError("UIScreenEquip: the item tile template makes no item tile");
      // Without a new tile gearItems does not grow, so the loop would never end. Items beyond the
      // existing tiles are then not shown.
      break;
    }
    gearItems.emplace_back(button);
  }
  const auto sorted = Sorted(items, sortMode);
  const std::size_t shown = std::min(sorted.size(), gearItems.size());
  for (std::size_t i = 0; i < shown; ++i) {
    UIEquipGearButton& button = *gearItems[i];
    button.Setup(sorted[i], true);
    button.transform().SetParent(gearTransform.get(), false);
    // Moving each tile to the end in turn makes the sibling order equal the sorted order, even for
    // tiles that have just come back from a slot.
    button.transform().SetAsLastSibling();
  }
  for (std::size_t i = shown; i < gearItems.size(); ++i)
    if (gearItems[i]) gearItems[i]->gameObject().SetActive(false);
}

// Inactive tiles can still carry the item of an earlier fill, so only active ones count. An empty
// id means that nothing is looked for.
UIEquipGearButton* UIScreenEquip::ButtonOf(const std::string& instanceId) const {
  if (instanceId.empty()) return nullptr;
  for (const auto& button : gearItems)
    if (button && button->gameObject().activeSelf() && button->item.instanceId == instanceId) return button.get();
  return nullptr;
}

void UIScreenEquip::LoadEquipped() {
  const auto& equipped = PlayerProfile::equippedItems;
  for (std::size_t i = 0; i < equipSlots.size(); ++i) {
    if (!equipSlots[i]) continue;
    // An entry beyond the list, a null entry and an empty id all mean an empty slot.
    const bool set = i < equipped.size() && equipped[i] && !equipped[i]->empty();
    equipSlots[i]->OnEquipToggle(set ? ButtonOf(*equipped[i]) : nullptr);
  }
}

void UIScreenEquip::RefreshLayout() {
  auto* group = gameObject().GetComponentInChildren<engine::LayoutGroup>();
  if (!group) return;
  engine::RectTransform& rect = group->rectTransform();
  rect.set_anchoredPosition({rect.anchoredPosition().x, 0.f});
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UIScreenEquip::HideOtherItems(UIEquipGearButton* btn) {
  for (const auto& button : gearItems)
    if (button && button.get() != btn && !button->item.Equipped()) button->gameObject().SetActive(false);
  RefreshLayout();
}

std::vector<engine::Ref<UIEquipSlot>> UIScreenEquip::SlotsOf(EquipType type) const {
  std::vector<engine::Ref<UIEquipSlot>> slots;
  for (const auto& slot : equipSlots)
    if (slot && slot->itemType == type) slots.push_back(slot);
  return slots;
}

// Searches the tiles in the slots, not the profile list, so the slot returned is the one that has
// to give its tile back.
UIEquipSlot* UIScreenEquip::SlotHolding(const std::string& instanceId) const {
  for (const auto& slot : equipSlots) {
    UIEquipGearButton* held = slot ? slot->equipped() : nullptr;
    if (held && held->item.instanceId == instanceId) return slot.get();
  }
  return nullptr;
}

// The tile moves before the index is checked. Both callers reload afterwards, and that places the
// tiles from the profile again, so a slot outside the list does not keep the item.
void UIScreenEquip::Equip(UIEquipSlot& slot, UIEquipGearButton& button) {
  slot.OnEquipToggle(&button);
  auto& equipped = PlayerProfile::equippedItems;
  if (slot.slotIndex < 0 || static_cast<std::size_t>(slot.slotIndex) >= equipped.size()) {
    engine::Debug::LogError("UIScreenEquip: slot " + std::to_string(slot.slotIndex) + " is outside the equipped list");
    return;
  }
  equipped[slot.slotIndex] = button.item.instanceId;
}

// An equipped item is taken out of its slot. A weapon or armour replaces whatever the first slot
// of its type holds, while a tech or drone takes the first free slot. If none is free, the choice
// passes to slotSelector, which completes the equip itself.
void UIScreenEquip::OnEquipToggleItem() {
  UIEquipGearButton* selected = _selectedEquipItem.get();
  if (!selected) {
    engine::Debug::LogError("UIScreenEquip: no item is selected to equip");
    return;
  }
  const std::string id = selected->item.instanceId;
  const EquipType type = selected->item.type;
  if (selected->item.Equipped()) {
    if (UIEquipSlot* slot = SlotHolding(id)) {
      slot->OnEquipToggle(nullptr);
      // The entry is cleared before Reload, which would otherwise put the tile straight back from
      // the profile.
      auto& equipped = PlayerProfile::equippedItems;
      if (slot->slotIndex >= 0 && static_cast<std::size_t>(slot->slotIndex) < equipped.size())
        equipped[slot->slotIndex].reset();
      Reload();
    }
  } else if (type == EquipType::Weapon || type == EquipType::Armor) {
    const auto slots = SlotsOf(type);
    if (!slots.empty()) Equip(*slots.front(), *selected);
    Reload();
  } else if (type == EquipType::Tech || type == EquipType::Drone) {
    const auto slots = SlotsOf(type);
    const auto free = std::find_if(slots.begin(), slots.end(), [](const auto& slot) { return !slot->equipped(); });
    if (free != slots.end()) {
      Equip(**free, *selected);
      Reload();
    } else if (!slots.empty() && slotSelector) {
      // The grid is thinned out and laid out first, because Show copies the slots' positions to
      // its buttons.
      HideOtherItems(selected);
      slotSelector->Show(selected, slots);
    }
  }
  NoteEquipChange();
  Publish(AlertType::canUpgrade);
}

// The flag asks for a save, and the counter tells a call already out that its reply is outdated.
// One alone would not do, as SaveEquipped lowers the flag when it sends.
void UIScreenEquip::NoteEquipChange() {
  equippedUpdated = true;
  ++changes_;
}

void UIScreenEquip::OnClickSortMode() {
  PlayClick();
  sortMode = sortMode == SortMode::bySlot ? SortMode::rarity : SortMode::bySlot;
  Reload();
}

void UIScreenEquip::OnClickFuse() {
  PlayClick();
  if (UIScreenManager* screens = UIScreenManager::Instance()) screens->ShowScreen(ScreenType::Fuse);
}

void UIScreenEquip::SaveEquipped() {
  if (!equippedUpdated) return;
  if (saving_) {
    // Sent once the call that is out has ended, so the server sees the lists in order.
    sendAfterCall_ = true;
    return;
  }
  // Lowered before the call, so that a change made while it is out raises it again and gets its
  // own save.
  equippedUpdated = false;
  SendEquipped().Forget();
}

engine::Task<void> UIScreenEquip::SendEquipped() {
  saving_ = true;
  // Taken together with the list, before the first suspension. If it is 3 here and 4 when the
  // reply arrives, the reply describes an older list and is not applied.
  const int sentAt = changes_;
  BackendUtils::Arguments list = BackendUtils::Arguments::array();
  // Empty slots are sent as null instead of being skipped, since the position in the list names
  // the slot.
  for (const auto& entry : PlayerProfile::equippedItems) {
    if (entry)
      list.push_back(*entry);
    else
      list.push_back(nullptr);
  }
  BackendUtils::Arguments arguments = BackendUtils::Arguments::object();
  arguments["equippedItems"] = std::move(list);
  try {
    const auto reply =
        co_await BackendUtils::ExecuteScript<Ferrovane::Json::EquipItemsResponse>("equipItems", std::move(arguments));
    if (changes_ != sentAt) {
      engine::Debug::Log("UIScreenEquip: the equipment changed while it was being saved; the newer list stays");
    } else if (reply.error) {
      engine::Debug::LogWarning("UIScreenEquip: the server refused the equipment (" + *reply.error +
                                "); taking the list it holds");
      // A refusal that carries no list leaves the local equipment alone instead of wiping it.
      if (!reply.equippedItems.empty()) ApplySaved(reply.equippedItems);
    } else {
      ApplySaved(reply.equippedItems);
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("UIScreenEquip: saving the equipment failed, it is sent again on the next "
                                          "leave: ") + e.what());
    // If the screen was left again during the call, the block below retries at once.
    equippedUpdated = true;
  }
  saving_ = false;
  // saving_ must be down by now, or SaveEquipped would only queue itself again.
  if (sendAfterCall_) {
    sendAfterCall_ = false;
    SaveEquipped();
  }
}

void UIScreenEquip::ApplySaved(std::vector<Ferrovane::Json::NullableText> stored) {
  PlayerProfile::equippedItems = std::move(stored);
  PlayerProfile::NormaliseEquipped();
}
