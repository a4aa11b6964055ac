/*
 * Builds the widget trees of the equipment screen and of the item details popup in code and stores
 * pointers to the parts in their public fields. The two Build functions at the end are the entry
 * points; the helpers before them each add one band of the screen, placed by fixed offsets from
 * the top edge of the root. Buttons get listeners that forward taps to the screen, popup, tile or
 * selector that owns the behaviour, so no game state is read or changed here. Texts that depend on
 * data start empty, and optional marks start hidden.
 */
#include "game/scenes/EquipScreens.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/data/Const.h"
#include "game/foundation/EnumText.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/HexGrid.h"
#include "game/ui/menu/UIScreenEquip.h"
#include "game/ui/popups/UIPopupEquipItemDetails.h"

namespace game {

namespace {

// The tile's factory is registered and loaded under this one name, so both calls have to use the
// same constant.
constexpr const char* kGearTileTemplate = "UI/EquipGearButton";
// Shared by the item tiles, the grid's cells, the equipment slots and the slot chooser's buttons,
// so a change here resizes them together. The fixed offsets in the builders do not follow it.
constexpr float kTileWidth = 170.f;

// Places a widget at `position` from `anchor` of its parent and hands it back.
template <class Widget>
Widget* At(Widget* widget, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  // Returning the argument with its own type, not as a base class, lets a caller create, place and
  // store a widget in a typed field in one expression.
  UIKit::Place(widget->rectTransform(), anchor, position, size);
  return widget;
}

// Builds a mark that lies over the tile without taking its taps: with the raycast target off, a
// touch goes through to the hexagon below. It starts inactive and is handed back as a GameObject,
// because the tile switches the whole object on and off.
engine::GameObject* Overlay(const std::string& name, engine::Transform& tile, std::string_view sprite,
                            engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  engine::Image* mark = At(UIKit::Image(name, tile, sprite), anchor, position, size);
  mark->set_raycastTarget(false);
  mark->gameObject().SetActive(false);
  return &mark->gameObject();
}

// One item tile: the rarity hexagon (the button), the icon, the level and the four overlays.
engine::GameObject* BuildGearTile() {
  // The root has no parent, since this runs as a template factory. Its height comes from the width
  // through HexGrid's ratio, which keeps the hexagon's proportions equal to those of the slots and
  // the popup's frame.
  engine::RectTransform* root = engine::RectTransform::Create("GearButton");
  root->set_sizeDelta({kTileWidth, kTileWidth * HexGrid::kHeightPerWidth});
  // This image is the one graphic of the tile that keeps its raycast target, so it is what a
  // finger hits for the button on the same object.
  auto* hex = root->gameObject().AddComponent<engine::Image>();
  hex->set_sprite(SpriteLibrary::Get("ui/item_hex"));
  auto* button = root->gameObject().AddComponent<engine::Button>();
  auto* tile = root->gameObject().AddComponent<UIEquipGearButton>();
  tile->rarityPaint.emplace_back(hex);
  tile->itemIcon = UIKit::Image("Icon", *root);
  // An inset of 30 on each side leaves an icon 110 wide in a tile of 170.
  UIKit::Stretch(tile->itemIcon->rectTransform(), 30.f);
  tile->itemIcon->set_raycastTarget(false);
  tile->itemLvlText = At(UIKit::Label("Level", *root, "", 28), {0.5f, 0.f}, {0.f, 24.f}, {kTileWidth, 36.f});
  tile->itemLvlText->set_raycastTarget(false);
  tile->locked = Overlay("Locked", *root, "ui/lock", {0.5f, 0.5f}, {0.f, 0.f}, {80.f, 80.f});
  tile->selected = Overlay("Selected", *root, "ui/frame", {0.5f, 0.5f}, {0.f, 0.f}, {kTileWidth, kTileWidth});
  // The alert mark hangs from the top right corner and the upgrade mark from the top left. Their
  // offsets point inwards, so the two can show at once without covering each other.
  tile->alert = Overlay("Alert", *root, "ui/badge", {1.f, 1.f}, {-24.f, -24.f}, {40.f, 40.f});
  tile->upgrade = Overlay("Upgrade", *root, "ui/arrow", {0.f, 1.f}, {26.f, -26.f}, {44.f, 44.f});
  tile->upgrade->transform().set_localEulerAngles({0.f, 0.f, 180.f});  // the arrow points up
  // The listener keeps a raw pointer to the tile. Both components sit on the same object, so the
  // button does not outlive what it calls.
  button->onClick().AddListener([tile] { tile->OnClickItem(); });
  return &root->gameObject();
}

// Adds one counter per blueprint type to a row 960 wide. The entries are 240 apart, measured from
// the row's left edge: x is 120, 360, 600 and 840, and a width of 220 leaves a gap of 20 between
// neighbours.
void BuildBlueprints(UIScreenEquip& screen, engine::Transform& root) {
  engine::RectTransform* row = engine::RectTransform::Create("Blueprints", &root);
  UIKit::Place(*row, {0.5f, 1.f}, {0.f, -200.f}, {960.f, 80.f});
  screen.blueprintsTransform = row;
  int index = 0;
  for (BlueprintType type : {BlueprintType::weapon, BlueprintType::armor, BlueprintType::tech, BlueprintType::drone}) {
    engine::Image* back =
        At(UIKit::Image("Blueprint" + EnumText::Name(type), *row, "ui/panel"), {0.f, 0.5f},
           {120.f + 240.f * static_cast<float>(index++), 0.f}, {220.f, 80.f});
    auto* button = back->gameObject().AddComponent<UIEquipBlueprintButton>();
    // The item type is the same for the four entries; the blueprint type below is what tells them
    // apart.
    button->itemType = EquipType::Blueprint;
    button->blueprintType = type;
    button->itemIcon = At(UIKit::Image("Icon", back->transform(), "ui/blueprint_hex"), {0.f, 0.5f}, {40.f, 0.f},
                          {60.f, 60.f});
    button->itemAmount = At(UIKit::Label("Amount", back->transform(), "", 34), {0.5f, 0.5f}, {30.f, 0.f},
                            {150.f, 70.f});
    // The list keeps the order of the types in the loop, which is also the order from left to
    // right.
    screen.blueprintItems.emplace_back(button);
  }
}

// The six slots: weapon and armor on the left, the techs in the middle, the drones on the right.
void BuildSlots(UIScreenEquip& screen, engine::Transform& root) {
  // One x per slot index, so equipmentSlotType must not hold more than six entries or the read
  // runs past the array. Even indices take the upper row and odd ones the lower: slot 2 lands at
  // (0, -340) and slot 3 at (0, -550).
  const float columns[] = {-300.f, -300.f, 0.f, 0.f, 300.f, 300.f};
  for (std::size_t i = 0; i < Const::equipmentSlotType.size(); ++i) {
    const EquipType type = Const::equipmentSlotType[i];
    engine::Image* back = At(UIKit::Image("Slot" + std::to_string(i), root, "ui/item_hex", {0.3f, 0.33f, 0.4f, 1.f}),
                             {0.5f, 1.f}, {columns[i], i % 2 == 0 ? -340.f : -550.f},
                             {kTileWidth, kTileWidth * HexGrid::kHeightPerWidth});
    auto* slot = back->gameObject().AddComponent<UIEquipSlot>();
    slot->itemType = type;
    // The index is the slot's place in equipmentSlotType and in equipSlots alike. It distinguishes
    // two slots that have the same item type.
    slot->slotIndex = static_cast<int>(i);
    engine::Text* placeholder = UIKit::Label("Placeholder", back->transform(), EnumText::Name(type), 30);
    placeholder->set_color({1.f, 1.f, 1.f, 0.5f});
    // The slot's icon field receives the placeholder text's object, not an image, so code that
    // toggles it shows or hides the type's name.
    slot->icon = &placeholder->gameObject();
    screen.equipSlots.emplace_back(slot);
  }
}

// Captions are right-aligned and values left-aligned, so each pair reads towards the gap between
// them. A caption stands at x - 110, which is -350 for ATTACK and 130 for HP; its value is 220
// further right, at -130 and 350. Moving x alone would part the captions from the values, whose
// positions are written out separately.
void BuildStatsAndButtons(UIScreenEquip& screen, engine::Transform& root) {
  for (const auto& [caption, x] : {std::pair{"ATTACK", -240.f}, std::pair{"HP", 240.f}}) {
    engine::Text* label = At(UIKit::Label(std::string(caption) + "Caption", root, caption, 30, engine::TextAnchor::MiddleRight),
                             {0.5f, 1.f}, {x - 110.f, -700.f}, {180.f, 60.f});
    label->set_color({1.f, 1.f, 1.f, 0.6f});
  }
  screen.playerStatAttackText = At(UIKit::Label("Attack", root, "", 40, engine::TextAnchor::MiddleLeft), {0.5f, 1.f},
                                   {-130.f, -700.f}, {220.f, 60.f});
  screen.playerStatHPText = At(UIKit::Label("HP", root, "", 40, engine::TextAnchor::MiddleLeft), {0.5f, 1.f},
                               {350.f, -700.f}, {220.f, 60.f});
  // The button gets no caption of its own; the label added below is stored in sortModeText, so
  // that the screen can write the current mode into it.
  engine::Button* sort = At(UIKit::Button("ButtonSort", root, "", Sfx::None), {0.5f, 1.f}, {-240.f, -800.f},
                            {400.f, 100.f});
  screen.sortModeText = UIKit::Label("Text", sort->transform(), "", 40);
  sort->onClick().AddListener([s = &screen] { s->OnClickSortMode(); });
  engine::Button* fuse = At(UIKit::Button("ButtonFuse", root, "FUSE", Sfx::None), {0.5f, 1.f}, {240.f, -800.f},
                            {400.f, 100.f});
  fuse->onClick().AddListener([s = &screen] { s->OnClickFuse(); });
}

// A vertical scroll view whose content is the honeycomb, growing with its rows.
void BuildGrid(UIScreenEquip& screen, engine::Transform& root) {
  // Stretch sets the offsets on the four sides, so the top offset has to be changed after it. The
  // 870 units kept free at the top hold the counters, slots, stats and buttons, the lowest of
  // which are placed at -800.
  engine::ScrollRect* scroll = UIKit::ScrollArea("Gear", root);
  UIKit::Stretch(scroll->rectTransform(), 20.f);
  scroll->rectTransform().set_offsetMax({-20.f, -870.f});
  auto* grid = scroll->content()->gameObject().AddComponent<HexGrid>();
  grid->cellSize = kTileWidth;
  grid->spacing = {12.f, 12.f};
  grid->set_padding({10, 10, 10, 10});
  grid->set_childAlignment(engine::TextAnchor::UpperCenter);
  // The tiles' parent is the scrolled content, not the scroll view, because the layout that
  // arranges them sits on the content.
  screen.gearTransform = scroll->content();
}

// Builds the chooser as a dimmed panel with its two choices and a cancel button. The panel stays
// inactive until something opens it through screen.slotSelector.
void BuildSlotSelector(UIScreenEquip& screen, engine::Transform& root) {
  engine::RectTransform* panel = UIKit::Panel("SlotSelector", root, {0.f, 0.f, 0.f, 0.5f});
  auto* selector = panel->gameObject().AddComponent<UIEquipSlotSelector>();
  for (int i = 0; i < 2; ++i) {
    engine::Button* choice = At(UIKit::Button("ButtonSlot" + std::to_string(i + 1), *panel, "SLOT " + std::to_string(i + 1)),
                                {0.5f, 0.5f}, {0.f, 0.f}, {kTileWidth, kTileWidth});
    // The index is captured by value, since the loop variable is gone when the tap comes: 0 leads
    // to slot 1, 1 to slot 2.
    choice->onClick().AddListener([selector, i] { i == 0 ? selector->OnClickSlot1() : selector->OnClickSlot2(); });
    // Both choices are created at the panel's centre, on top of each other. This list gives the
    // selector their transforms, in slot order.
    selector->buttons.emplace_back(&choice->transform());
  }
  engine::Button* exit = At(UIKit::Button("ButtonExit", *panel, "CANCEL"), {0.5f, 1.f}, {0.f, -800.f}, {400.f, 100.f});
  exit->onClick().AddListener([selector] { selector->OnClickExit(); });
  panel->gameObject().SetActive(false);
  screen.slotSelector = selector;
}

}  // namespace

void BuildEquipScreen(UIScreenEquip& screen) {
  // Registration has to come before the load on the next line, which looks the template up by
  // name.
  engine::Resources::RegisterTemplate(kGearTileTemplate, BuildGearTile);
  screen.itemTemplate = engine::Resources::LoadTemplate(kGearTileTemplate);
  engine::Transform& root = screen.transform();
  BuildBlueprints(screen, root);
  BuildSlots(screen, root);
  BuildStatsAndButtons(screen, root);
  BuildGrid(screen, root);
  // Built last, so that the panel follows the content it covers among the root's children.
  BuildSlotSelector(screen, root);
}

void BuildItemDetailsPopup(UIPopupEquipItemDetails& popup) {
  // The popup's frame must exist before this is called: the child named "Window" is dereferenced
  // without a null check.
  engine::Transform& window = *popup.transform().Find("Window");
  engine::Image* frame = At(UIKit::Image("Rarity", window, "ui/item_hex"), {0.5f, 1.f}, {-260.f, -230.f},
                            {220.f, 220.f * HexGrid::kHeightPerWidth});
  popup.rarityPaint.emplace_back(frame);
  popup.itemIcon = At(UIKit::Image("Icon", frame->transform()), {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f});
  popup.itemName = At(UIKit::Label("Name", window, "", 46), {0.5f, 1.f}, {120.f, -170.f}, {560.f, 70.f});
  popup.itemRarity = At(UIKit::Label("Rarity", window, "", 34), {0.5f, 1.f}, {120.f, -240.f}, {560.f, 50.f});
  popup.itemLvl = At(UIKit::Label("Level", window, "", 34), {0.5f, 1.f}, {120.f, -300.f}, {560.f, 50.f});
  popup.itemDesc = At(UIKit::Label("Description", window, "", 32), {0.5f, 1.f}, {0.f, -440.f}, {800.f, 120.f});
  popup.itemStats = At(UIKit::Label("Stats", window, "", 34), {0.5f, 1.f}, {0.f, -600.f}, {800.f, 180.f});
  // From here on the offsets are measured from the window's bottom edge, while the texts above
  // hang from its top. A change of the window's height therefore changes the space between the two
  // groups.
  popup.bpIcon = At(UIKit::Image("BlueprintIcon", window, "ui/blueprint_hex"), {0.5f, 0.f}, {-340.f, 300.f},
                    {70.f, 70.f});
  popup.upgradeBPPrice = At(UIKit::Label("BlueprintPrice", window, "", 32), {0.5f, 0.f}, {-60.f, 300.f},
                            {480.f, 100.f});
  engine::Button* equip = At(UIKit::Button("ButtonEquip", window, "", Sfx::None), {0.5f, 0.f}, {-210.f, 130.f},
                             {360.f, 130.f});
  // The field holds the label, not the button, so the popup can change the caption for an item
  // that is already equipped. "EQUIP" is the starting text.
  popup.equipUnequipToggle = UIKit::Label("Text", equip->transform(), "EQUIP", 44);
  equip->onClick().AddListener([p = &popup] { p->OnClickEquipToggle(); });
  engine::Button* upgrade = At(UIKit::Button("ButtonUpgrade", window, "", Sfx::None), {0.5f, 0.f}, {210.f, 130.f},
                               {360.f, 130.f});
  // Raised by 25 to leave the lower half of the button to the coin and the price, which sit at
  // -30.
  At(UIKit::Label("Text", upgrade->transform(), "UPGRADE", 38), {0.5f, 0.5f}, {0.f, 25.f}, {340.f, 60.f});
  engine::Image* coin = At(UIKit::Image("SC", upgrade->transform(), "ui/icon_sc"), {0.5f, 0.5f}, {-60.f, -30.f},
                           {44.f, 44.f});
  coin->set_raycastTarget(false);
  popup.upgradeSCPrice = At(UIKit::Label("Price", upgrade->transform(), "", 34), {0.5f, 0.5f}, {40.f, -30.f},
                            {200.f, 50.f});
  upgrade->onClick().AddListener([p = &popup] { p->OnClickUpgrade(); });
  popup.upgradeButton = upgrade;
  // Runs after the button's children are in place and turns off their raycast targets, inactive
  // ones included, so that a tap on the caption or the price reaches the button's own image, the
  // one graphic skipped.
  for (auto* g : upgrade->gameObject().GetComponentsInChildren<engine::Graphic>(true))
    if (g != upgrade->GetComponent<engine::Image>()) g->set_raycastTarget(false);
}

}  // namespace game
