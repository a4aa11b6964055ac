/*
 * Builds the fusion screen and the fusion reward popup in code and hands their parts over through
 * public fields. GearTile is the shared piece: it makes the tiles of the grid, the ones inside the
 * three slots and the views in the popup, where tapping is turned off. A tap on a tile runs the
 * tile's own handler first and then, while the tile is marked as fusing, tells the live fusion
 * screen. The grid tile is registered as a template before the screen loads it.
 */
#include "game/scenes/FuseScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/UIFuseSlot.h"
#include "game/ui/menu/UIScreenFuse.h"
#include "game/ui/popups/UIPopupFusionReward.h"

namespace game {

namespace {

constexpr const char* kTileTemplate = "UI/FuseGearButton";
// Used for the grid tile and for the grid's cells, which have to agree.
constexpr float kTileSize = 180.f;

// A positive inset shrinks the overlay inside the tile and a negative one lets it stick out: -6
// gives the selection a rim of 6 around the tile. The overlay is hidden at first and lets taps
// through.
engine::GameObject* Overlay(engine::Transform& tile, const std::string& name, std::string_view sprite,
                            engine::Color color, float inset) {
  engine::Image* image = UIKit::Image(name, tile, sprite, color);
  UIKit::Stretch(image->rectTransform(), inset);
  image->set_raycastTarget(false);
  image->gameObject().SetActive(false);
  return &image->gameObject();
}

// An item tile: rarity frame, icon, level and the locked, selected and fusable overlays. A tap on
// a tappable one (the grid's and the slots') goes to the fusion screen.
UIEquipGearButton* GearTile(engine::Transform& parent, const std::string& name, float size, bool tappable = true) {
  engine::Button* button = UIKit::Button(name, parent, {}, Sfx::None, "ui/panel");
  UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {size, size});
  auto* gear = button->gameObject().AddComponent<UIEquipGearButton>();
  // The button's own background image doubles as the rarity frame, so painting the rarity
  // recolours the button itself.
  gear->rarityPaint.emplace_back(button->GetComponent<engine::Image>());
  gear->itemIcon = UIKit::Image("Icon", button->transform());
  // Insets follow the size so that the tile scales as a whole: at 180 the icon loses 27 on each
  // side and is 126 wide, at 220 it loses 33 and is 154 wide.
  UIKit::Stretch(gear->itemIcon->rectTransform(), size * 0.15f);
  gear->itemIcon->set_raycastTarget(false);
  gear->itemLvlText = UIKit::Label("Level", button->transform(), "", 28);
  UIKit::Place(gear->itemLvlText->rectTransform(), {0.5f, 0.f}, {0.f, 22.f}, {size, 36.f});
  gear->itemLvlText->set_raycastTarget(false);
  gear->selected = Overlay(button->transform(), "Selected", {}, {0.3f, 1.f, 0.4f, 0.35f}, -6.f);
  gear->locked = Overlay(button->transform(), "Locked", {}, {0.f, 0.f, 0.f, 0.6f}, 0.f);
  // The inset leaves a small centred badge, 43.2 wide on a tile of 180. The next line then shifts
  // it by 57.6 to the right and up, towards the corner, without changing its size.
  gear->alert = Overlay(button->transform(), "Fusable", "ui/badge", {1.f, 1.f, 1.f, 1.f}, size * 0.38f);
  gear->alert->GetComponent<engine::RectTransform>()->set_anchoredPosition({size * 0.32f, size * 0.32f});
  button->set_interactable(tappable);
  if (tappable) {
    // The tile's own handler goes first. The fusion screen is looked up at the time of the tap,
    // not captured, so a tile without a live screen, or one not marked as fusing, stops after that
    // handler.
    button->onClick().AddListener([gear] {
      gear->OnClickItem();
      if (UIScreenFuse* fuse = UIScreenFuse::Instance(); fuse && gear->fusing) fuse->OnEquipToggleItem(*gear);
    });
  }
  return gear;
}

// GearTile needs a parent to build under, so a bare "FuseTile" object is made for it. What is
// returned is the "Tile" child, not that holder.
engine::GameObject* BuildGridTile() { return &GearTile(*engine::RectTransform::Create("FuseTile"), "Tile", kTileSize)->gameObject(); }

// The scrolled grid whose content holds the tiles, five a row.
engine::Transform* Grid(engine::Transform& root) {
  engine::ScrollRect* scroll = UIKit::ScrollList("Grid", root);
  UIKit::Stretch(scroll->rectTransform(), 40.f);
  // Overrides the top offset that Stretch has just set, keeping 640 units free for the slots and
  // buttons.
  scroll->rectTransform().set_offsetMax({-40.f, -640.f});
  engine::RectTransform* content = scroll->content();
  // The list's content comes with a vertical layout, which would compete with the grid over the
  // children's positions. It is removed at once, not at the end of the frame, so the two are not
  // on the object together.
  engine::DestroyImmediate(content->gameObject().GetComponent<engine::VerticalLayoutGroup>());
  auto* grid = content->gameObject().AddComponent<engine::GridLayoutGroup>();
  grid->set_cellSize({kTileSize, kTileSize});
  grid->set_spacing({15.f, 15.f});
  grid->set_constraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  // Five tiles of 180 with four gaps of 15 make a row 960 wide.
  grid->set_constraintCount(5);
  grid->set_childAlignment(engine::TextAnchor::UpperCenter);
  return content;
}

}  // namespace

// Fills the screen's root. The template is registered at the start and loaded at the end, and the
// slots join equipSlots from left to right at x -280, 0 and 280.
void BuildFuseScreen(UIScreenFuse& screen) {
  engine::Resources::RegisterTemplate(kTileTemplate, BuildGridTile);
  engine::Transform& root = screen.transform();
  for (int i = 0; i < 3; ++i) {
    engine::Image* frame = UIKit::Image("Slot" + std::to_string(i), root, "ui/frame");
    UIKit::Place(frame->rectTransform(), {0.5f, 1.f}, {-280.f + 280.f * static_cast<float>(i), -300.f}, {240.f, 240.f});
    auto* slot = frame->gameObject().AddComponent<UIFuseSlot>();
    slot->gear = GearTile(frame->transform(), "Gear", 220.f);
    // The slot's tile exists from the start but is hidden, so an empty slot shows the bare frame.
    slot->gear->gameObject().SetActive(false);
    screen.equipSlots.emplace_back(slot);
  }
  engine::Button* fuse = UIKit::Button("ButtonFuse", root, "FUSE", Sfx::None);
  UIKit::Place(fuse->rectTransform(), {0.5f, 1.f}, {0.f, -520.f}, {420.f, 120.f});
  fuse->onClick().AddListener([target = &screen] { target->OnClickFuse(); });
  screen.fuseBtn = &fuse->gameObject();
  engine::Button* back = UIKit::Button("ButtonBack", root, "BACK", Sfx::None);
  UIKit::Place(back->rectTransform(), {0.f, 1.f}, {130.f, -80.f}, {200.f, 100.f});
  back->onClick().AddListener([target = &screen] { target->OnClickBack(); });
  screen.gearTransform = Grid(root);
  screen.itemTemplate = engine::Resources::LoadTemplate(kTileTemplate);
}

// Needs the popup's frame to be there already: both "Window" and its "ButtonClose" are
// dereferenced directly.
void BuildFusionRewardPopup(UIPopupFusionReward& popup) {
  engine::Transform& window = *popup.transform().Find("Window");
  popup.exitBtn = window.Find("ButtonClose")->gameObject().GetComponent<engine::Button>();
  popup.glow = UIKit::Image("Glow", window, {}, {1.f, 1.f, 0.85f, 1.f});
  UIKit::Place(popup.glow->rectTransform(), {0.5f, 0.5f}, {0.f, 250.f}, {700.f, 700.f});
  popup.glow->set_raycastTarget(false);
  for (std::size_t i = 0; i < 3; ++i) {
    const float x = -250.f + 250.f * static_cast<float>(i);
    // The pivots are objects of zero size that mark positions only. The three views start side by
    // side at x -250, 0 and 250.
    engine::RectTransform* start = engine::RectTransform::Create("Start" + std::to_string(i), &window);
    UIKit::Place(*start, {0.5f, 0.5f}, {x, 250.f}, {0.f, 0.f});
    popup.startPivots[i] = start;
    engine::RectTransform* end = engine::RectTransform::Create("End" + std::to_string(i), &window);
    // At the end the result (views 0 and 1, one over the other) stands right of the old item.
    UIKit::Place(*end, {0.5f, 0.5f}, {i < 2 ? 170.f : -170.f, 250.f}, {0.f, 0.f});
    popup.endPivots[i] = end;
    // The views are made at the window's centre and carry no position of their own; the start and
    // end pivots with the same index say where each belongs.
    popup.items[i] = GearTile(window, "Item" + std::to_string(i), 200.f, false);
  }
  // The glow was created before the views, so it is moved behind them in the child order and is
  // drawn over them. The comparison panel and the arrow are created later and so come after it.
  popup.glow->transform().SetAsLastSibling();
  engine::RectTransform* panel = engine::RectTransform::Create("Comparison", &window);
  UIKit::Place(*panel, {0.5f, 0.5f}, {0.f, -200.f}, {800.f, 500.f});
  // One entry covers the whole comparison, since its labels are children of the panel. The arrow
  // is a child of the window and needs an entry of its own.
  popup.enableOnEnd.emplace_back(&panel->gameObject());
  engine::Text* arrow = UIKit::Label("Arrow", window, ">", 80);
  UIKit::Place(arrow->rectTransform(), {0.5f, 0.5f}, {0.f, 250.f}, {100.f, 100.f});
  popup.enableOnEnd.emplace_back(&arrow->gameObject());
  // Makes an empty label on the comparison panel. With a width of 380, the previous value at x
  // -200 and the new one at 200 form two columns that do not overlap.
  const auto label = [&](const char* name, engine::Vector2 at, int size) {
    engine::Text* text = UIKit::Label(name, *panel, "", size);
    UIKit::Place(text->rectTransform(), {0.5f, 0.5f}, at, {380.f, 70.f});
    return text;
  };
  popup.itemName = label("ItemName", {0.f, 210.f}, 48);
  popup.itemRarity = label("ItemRarity", {0.f, 140.f}, 40);
  // The rarity text is painted too, so its colour follows the rarity like the frames of the tiles.
  popup.rarityPaint.emplace_back(popup.itemRarity.get());
  popup.statName = label("StatName", {0.f, 60.f}, 36);
  popup.statPrevValue = label("StatPrev", {-200.f, 0.f}, 40);
  popup.statNewValue = label("StatNew", {200.f, 0.f}, 40);
  popup.statExtraInfo = label("StatExtra", {0.f, -60.f}, 30);
  // A fixed caption that the popup does not fill in, so no field keeps it.
  label("MaxLevel", {0.f, -120.f}, 36)->set_text("Max level");
  popup.maxLevelPrevValue = label("MaxLevelPrev", {-200.f, -180.f}, 40);
  popup.maxLevelNewValue = label("MaxLevelNew", {200.f, -180.f}, 40);
}

}  // namespace game
