/*
 * Builds in code the widget trees of the maps screen, the stage rewards screen and the timed
 * reward popup. Each build function takes a component already attached to its object, adds
 * children under that object, stores pointers to the ones that change later in the component's
 * fields, and wires the buttons to its click methods. Texts that depend on the player's progress
 * start empty here. Reward tiles come from LootRow, which makes each one with BuildLootItem and
 * then gives it its place and size.
 */
#include "game/scenes/MapsScreens.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/foundation/EnumText.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/UILootItem.h"
#include "game/ui/menu/UIScreenMaps.h"
#include "game/ui/menu/UIScreenStageRewards.h"
#include "game/ui/menu/UIStageInfo.h"
#include "game/ui/popups/UIPopupTimeReward.h"

namespace game {

namespace {

engine::Text* PlacedLabel(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                          engine::Vector2 position, engine::Vector2 size, int fontSize) {
  engine::Text* label = UIKit::Label(name, parent, "", fontSize);
  UIKit::Place(label->rectTransform(), anchor, position, size);
  return label;
}

// Anchored at the parent's centre, so `position` is an offset from there; PlacedLabel takes the
// anchor as well because titles hang from the top edge.
engine::Button* PlacedButton(const std::string& name, engine::Transform& parent, const std::string& text, Sfx sound,
                             engine::Vector2 position, engine::Vector2 size) {
  engine::Button* button = UIKit::Button(name, parent, text, sound);
  UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, position, size);
  return button;
}

// The component sits on the panel image itself. The three markers differ only in `x`: at -330, 0
// and 330 with panels 260 wide, 70 units stay free between neighbours.
UIStageInfo* BuildStageInfo(const std::string& name, engine::Transform& parent, float x) {
  engine::Image* back = UIKit::Image(name, parent, "ui/panel");
  UIKit::Place(back->rectTransform(), {0.5f, 0.5f}, {x, 380.f}, {260.f, 260.f});
  auto* info = back->gameObject().AddComponent<UIStageInfo>();
  info->stage = PlacedLabel("Stage", back->transform(), {0.5f, 0.5f}, {0.f, 40.f}, {240.f, 100.f}, 80);
  info->chapter = PlacedLabel("Chapter", back->transform(), {0.5f, 0.5f}, {0.f, -70.f}, {240.f, 100.f}, 32);
  return info;
}

}  // namespace

// A centred row of reward tiles of `size`, one per type.
std::vector<engine::Ref<UILootItem>> LootRow(const std::string& name, engine::Transform& parent,
                                             engine::Vector2 position, std::initializer_list<LootType> types,
                                             float size) {
  engine::RectTransform* row = engine::RectTransform::Create(name, &parent);
  // The step is a tile plus a gap of 15. Four tiles of 200 give a step of 215 and a row 860 wide;
  // the first centre is at -215 * 3 / 2 = -322.5, then -107.5, 107.5 and 322.5, so the row is
  // symmetric about `position`.
  const float step = size + 15.f;
  UIKit::Place(*row, {0.5f, 0.5f}, position, {step * types.size(), size});
  std::vector<engine::Ref<UILootItem>> tiles;
  float x = -step * (types.size() - 1) / 2.f;
  for (LootType type : types) {
    UILootItem* tile = BuildLootItem(*row, type);
    // BuildLootItem leaves the hexagon unplaced, so whoever calls it has to do this step. Only the
    // hexagon follows `size`; the icon and amount inside keep their fixed sizes.
    UIKit::Place(tile->hex->rectTransform(), {0.5f, 0.5f}, {x, 0.f}, {size, size});
    tiles.emplace_back(tile);
    x += step;
  }
  return tiles;
}

UILootItem* BuildLootItem(engine::Transform& parent, LootType type) {
  engine::Image* hex = UIKit::Image("Loot" + EnumText::Name(type), parent, "ui/item_hex");
  hex->gameObject().SetActive(false);  // takes its type's art when first shown
  // Added while the object is already off, so the type, hexagon, icon and amount are all set
  // before the tile is first activated.
  auto* tile = hex->gameObject().AddComponent<UILootItem>();
  tile->lootType = type;
  tile->hex = hex;
  tile->icon = UIKit::Image("Icon", hex->transform());
  UIKit::Place(tile->icon->rectTransform(), {0.5f, 0.5f}, {0.f, 10.f}, {100.f, 100.f});
  tile->amount = PlacedLabel("Amount", hex->transform(), {0.5f, 0.f}, {0.f, 10.f}, {180.f, 50.f}, 34);
  return tile;
}

void BuildMapsScreen(UIScreenMaps& screen) {
  engine::Transform& root = screen.transform();
  screen.mapTitleText = PlacedLabel("MapTitle", root, {0.5f, 1.f}, {0.f, -180.f}, {900.f, 90.f}, 56);
  screen.mapImage = UIKit::Image("Map", root, "ui/panel", {0.25f, 0.4f, 0.35f, 1.f});
  UIKit::Place(screen.mapImage->rectTransform(), {0.5f, 0.5f}, {0.f, 160.f}, {820.f, 620.f});
  screen.topStageText = PlacedLabel("TopStage", root, {0.5f, 0.5f}, {0.f, -210.f}, {900.f, 70.f}, 44);
  screen.reachStageText = PlacedLabel("ReachStage", root, {0.5f, 0.5f}, {0.f, -280.f}, {900.f, 70.f}, 40);

  engine::Button* play = PlacedButton("ButtonPlay", root, "PLAY", Sfx::None, {0.f, -430.f}, {420.f, 160.f});
  // The listener holds a plain pointer to the screen. The button is a child of that screen's
  // object, so the two belong to the same tree.
  play->onClick().AddListener([s = &screen] { s->OnClickPlay(); });
  engine::Image* energy = UIKit::Image("Energy", play->transform(), "ui/icon_energy");
  UIKit::Place(energy->rectTransform(), {1.f, 0.5f}, {-120.f, 0.f}, {60.f, 60.f});
  // The icon and the cost lie on top of the button; with their raycasts off, a touch there lands
  // on the button's own image.
  energy->set_raycastTarget(false);
  screen.energyCostPlay = PlacedLabel("EnergyCost", play->transform(), {1.f, 0.5f}, {-55.f, 0.f}, {80.f, 60.f}, 36);
  screen.energyCostPlay->set_raycastTarget(false);

  engine::Button* rewards = PlacedButton("ButtonRewards", root, "REWARDS", Sfx::None, {-345.f, -430.f}, {230.f, 140.f});
  rewards->onClick().AddListener([s = &screen] { s->OnClickCollect(); });
  engine::Button* timed = PlacedButton("ButtonTimeReward", root, "TIME", Sfx::None, {345.f, -430.f}, {230.f, 140.f});
  timed->onClick().AddListener([s = &screen] { s->OnClickTimeRewards(); });
  screen.timeRewardButton = &timed->gameObject();
}

void BuildStageRewardsScreen(UIScreenStageRewards& screen) {
  engine::Transform& root = screen.transform();
  screen.titleText = PlacedLabel("RewardTitle", root, {0.5f, 1.f}, {0.f, -190.f}, {960.f, 90.f}, 48);
  screen.prevStageInfo = BuildStageInfo("PrevStage", root, -330.f);
  screen.currentStageInfo = BuildStageInfo("CurrentStage", root, 0.f);
  screen.nextStageInfo = BuildStageInfo("NextStage", root, 330.f);
  // The tiles are stored in the order of this list, from left to right, so HC is at index 0 and
  // the silver key at index 3.
  screen.lootItems = LootRow("Loot", root, {0.f, 20.f},
                             {LootType::HC, LootType::energy, LootType::goldenKey, LootType::silverKey}, 200.f);
  engine::Button* claim = PlacedButton("ButtonClaim", root, "CLAIM", Sfx::None, {0.f, -300.f}, {520.f, 150.f});
  claim->onClick().AddListener([s = &screen] { s->OnClickCollect(); });
  screen.claimButton = &claim->gameObject();
  // Centred on the same point as the claim button, so the two overlap whenever both are active.
  screen.claimCTA = PlacedLabel("ClaimCTA", root, {0.5f, 0.5f}, {0.f, -300.f}, {960.f, 90.f}, 40);
  engine::Button* back = PlacedButton("ButtonBack", root, "BACK", Sfx::None, {0.f, -520.f}, {360.f, 120.f});
  back->onClick().AddListener([s = &screen] { s->OnClickBack(); });
}

void BuildTimeRewardPopup(UIPopupTimeReward& popup) {
  // The popup must already stand on a frame with a child named "Window", as AddPopup makes it; the
  // result is dereferenced without a check.
  engine::Transform& window = *popup.transform().Find("Window");
  popup.timer = PlacedLabel("Timer", window, {0.5f, 1.f}, {0.f, -230.f}, {800.f, 140.f}, 44);
  popup.rewardPerMinute = PlacedLabel("RewardPerMinute", window, {0.5f, 1.f}, {0.f, -340.f}, {800.f, 70.f}, 40);
  popup.items = LootRow("Items", window, {0.f, 0.f},
                        {LootType::SC, LootType::weaponBP, LootType::armorBP, LootType::techBP, LootType::droneBP}, 160.f);
  engine::Button* collect = PlacedButton("ButtonCollect", window, "COLLECT", Sfx::None, {0.f, -380.f}, {480.f, 140.f});
  collect->onClick().AddListener([p = &popup] { p->OnClickClaim(); });
  popup.collectButton = &collect->gameObject();
}

}  // namespace game
