/*
 * Builds the whole menu under one canvas that stays inactive until its parts are wired. BuildMenu
 * registers the templates first, then adds the screens, the two bars, the coin animation, the
 * popups and the developer cheats, and switches the canvas on last. The helpers share a pattern:
 * make a widget, add its component, fill the component's fields, connect the click and append it
 * to its manager's list. Screens and popups are left hidden, for their managers to show.
 */
#include "game/scenes/MenuScene.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/EnumText.h"
#include "game/scenes/EquipScreens.h"
#include "game/scenes/FuseScreens.h"
#include "game/scenes/GameServicesWidgets.h"
#include "game/scenes/MapsScreens.h"
#include "game/scenes/HudTemplates.h"
#include "game/scenes/PopupTemplates.h"
#include "game/scenes/SkillsScreens.h"
#include "game/scenes/StoreScreens.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/UIAlertItem.h"
#include "game/ui/menu/UIBottomBar.h"
#include "game/ui/menu/UICurrencyAnimation.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIScreenEquip.h"
#include "game/ui/menu/UIScreenFuse.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UIScreenMaps.h"
#include "game/ui/menu/UIScreenStageRewards.h"
#include "game/ui/menu/UIScreenSettings.h"
#include "game/ui/menu/UIScreenSkills.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UIPopupEquipItemDetails.h"
#include "game/ui/popups/UIPopupFusionReward.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "game/ui/popups/UIPopupSkillUpgraded.h"
#include "game/ui/popups/UIPopupTimeReward.h"

namespace game {

namespace {

// The key under which BuildMenu registers BuildCoin and BuildCurrencyAnimation loads it; both must
// use the same string.
constexpr const char* kCoinTemplate = "UI/CurrencyCoin";
// Lower than the sorting order of the network-wait overlay (1000), which has to cover the menu.
constexpr int kMenuSortingOrder = 10;
const engine::Color kBarColor{0.09f, 0.11f, 0.15f, 1.f};
const engine::Color kRestingIcon{0.62f, 0.62f, 0.66f, 1.f};

// A bar across the full width, fixed to the bottom edge (`anchorY` 0) or the top edge (1). The
// pivot uses the same value, so the bar grows inwards: with 1 and a height of 170 it hangs 170
// units down from the top. The horizontal anchors span the parent, hence the width delta of 0.
engine::RectTransform* Strip(const std::string& name, engine::Transform& parent, float anchorY, float height) {
  engine::Image* strip = UIKit::Image(name, parent, {}, kBarColor);
  engine::RectTransform& rt = strip->rectTransform();
  rt.set_anchorMin({0.f, anchorY});
  rt.set_anchorMax({1.f, anchorY});
  rt.set_pivot({0.5f, anchorY});
  rt.set_sizeDelta({0.f, height});
  rt.set_anchoredPosition({0.f, 0.f});
  return &rt;
}

// --- screens ---

template <class Screen = UIScreen>
Screen* AddScreen(UIScreenManager& manager, engine::Transform& parent, ScreenType type) {
  // Makes a screen's root, component and title, lists it on the manager and leaves it inactive.
  // Callers then fill the returned screen with its content. The order of the calls is the order of
  // `screensList`.
  engine::RectTransform* root = UIKit::Panel("Screen" + EnumText::Name(type), parent, {0.13f, 0.16f, 0.21f, 1.f});
  Screen* screen = root->gameObject().AddComponent<Screen>();
  screen->screenType = type;
  engine::Text* title = UIKit::Label("Title", *root, EnumText::Name(type), 64);
  UIKit::Place(title->rectTransform(), {0.5f, 1.f}, {0.f, -80.f}, {900.f, 120.f});
  manager.screensList.emplace_back(screen);
  root->gameObject().SetActive(false);
  return screen;
}

UISettingsButton* AddSetting(UIScreenSettings& screen, engine::Transform& parent, SettingType type, int row) {
  engine::Button* button = UIKit::Button("Setting" + EnumText::Name(type), parent, {}, Sfx::None, "ui/panel");
  // Rows go down from the top edge in steps of 170: row 0 is at -260 and row 3 at -770. With rows
  // 140 high, 30 units stay free between them.
  UIKit::Place(button->rectTransform(), {0.5f, 1.f}, {0.f, -260.f - 170.f * row}, {860.f, 140.f});
  auto* setting = button->gameObject().AddComponent<UISettingsButton>();
  setting->settingType = type;
  setting->settingName = UIKit::Label("Name", button->transform(), "", 44, engine::TextAnchor::MiddleLeft);
  UIKit::Stretch(setting->settingName->rectTransform(), 40.f);
  // Both marks take the same place at the right edge, and each object goes into its own field, so
  // the setting can show one and hide the other.
  for (bool on : {true, false}) {
    engine::Image* mark = UIKit::Image(on ? "On" : "Off", button->transform(), on ? "ui/toggle_on" : "ui/toggle_off");
    UIKit::Place(mark->rectTransform(), {1.f, 0.5f}, {-90.f, 0.f}, {100.f, 100.f});
    mark->set_raycastTarget(false);
    (on ? setting->settingOn : setting->settingOff) = &mark->gameObject();
  }
  button->onClick().AddListener([setting] { setting->OnClickToggleSetting(); });
  screen.buttons.emplace_back(setting);
  return setting;
}

void BuildSettings(UIScreenManager& manager, engine::Transform& parent) {
  auto* settings = AddScreen<UIScreenSettings>(manager, parent, ScreenType::Settings);
  engine::Transform& root = settings->transform();
  int row = 0;
  // The order here is the order of the rows from top to bottom. The user id and version are
  // anchored to the bottom edge instead, so added rows don't move them.
  for (SettingType type : {SettingType::Music, SettingType::Sfx, SettingType::HD, SettingType::Notifications})
    AddSetting(*settings, root, type, row++);
  settings->userId = UIKit::Label("UserId", root, "", 36);
  UIKit::Place(settings->userId->rectTransform(), {0.5f, 0.f}, {0.f, 160.f}, {900.f, 60.f});
  BuildGameServicesButton(root);
  settings->version = UIKit::Label("Version", root, "", 32);
  UIKit::Place(settings->version->rectTransform(), {0.5f, 0.f}, {0.f, 90.f}, {900.f, 60.f});
}

void BuildScreens(engine::Transform& canvas) {
  engine::RectTransform* area = engine::RectTransform::Create("Screens", &canvas);
  UIKit::Stretch(*area);
  // After the stretch, the area is cut by the bars' heights at the top and bottom. On a canvas
  // 1920 units high, 1920 - 170 - 210 leaves 1540 for the screens.
  area->set_offsetMax({0.f, -kTopBarHeight});
  area->set_offsetMin({0.f, kBottomBarHeight});
  auto* manager = area->gameObject().AddComponent<UIScreenManager>();
  // The first listed screen is the store: the top bar's money counters scroll its list.
  BuildStoreScreen(*manager, *area);
  BuildEquipScreen(*AddScreen<UIScreenEquip>(*manager, *area, ScreenType::Equip));
  BuildMapsScreen(*AddScreen<UIScreenMaps>(*manager, *area, ScreenType::Maps));
  BuildSkillsScreen(*AddScreen<UIScreenSkills>(*manager, *area, ScreenType::Skills));
  BuildSettings(*manager, *area);
  // The fuse and stage rewards screens are listed like the others but have no tab in the bottom
  // bar, so they have to be opened from elsewhere.
  BuildFuseScreen(*AddScreen<UIScreenFuse>(*manager, *area, ScreenType::Fuse));
  BuildStageRewardsScreen(*AddScreen<UIScreenStageRewards>(*manager, *area, ScreenType::StageRewards));
}

// --- bottom bar ---

// A badge at the top-right of a tab, lit while any of `flags` holds.
void AddBadge(engine::Transform& tab, AlertType flags) {
  engine::RectTransform* holder = engine::RectTransform::Create("Badge", &tab);
  UIKit::Place(*holder, {0.5f, 0.5f}, {50.f, 60.f}, {44.f, 44.f});
  engine::Image* dot = UIKit::Image("Alert", *holder, "ui/badge");
  dot->set_raycastTarget(false);
  dot->gameObject().SetActive(false);
  // The component goes on the holder, which stays active, and not on the dot: switching the dot
  // off must not switch off the component that controls it.
  auto* badge = holder->gameObject().AddComponent<UIAlertItem>();
  badge->type = flags;
  badge->alert = &dot->gameObject();
}

// One entry of the tab table. `badge` may combine several alert flags; its default value means
// that the tab gets no badge at all.
struct TabLayout {
  ScreenType type;
  const char* sprite;
  AlertType badge;
};

UIBottomBarButton* AddTab(UIBottomBar& bar, engine::Transform& parent, const TabLayout& layout, int index, int count) {
  const ScreenType type = layout.type;
  const char* sprite = layout.sprite;
  engine::Button* button = UIKit::Button("Tab" + EnumText::Name(type), parent, {}, Sfx::None, "ui/panel");
  // The anchor is the middle of the tab's share of the bar. With five tabs the anchors are 0.1,
  // 0.3, 0.5, 0.7 and 0.9, and each tab is a fifth of the reference width, so they meet without
  // gaps.
  UIKit::Place(button->rectTransform(), {(index + 0.5f) / count, 0.5f}, {0.f, 0.f},
               {UIKit::kReferenceWidth / count, kBottomBarHeight});
  button->gameObject().SetActive(false);  // wakes once wired
  auto* tab = button->gameObject().AddComponent<UIBottomBarButton>();
  tab->screenType = type;
  engine::Image* icon = UIKit::Image("Icon", button->transform(), sprite, kRestingIcon);
  UIKit::Place(icon->rectTransform(), {0.5f, 0.5f}, {0.f, 10.f}, {110.f, 110.f});
  tab->btnIcon = icon;
  for (float side : {-1.f, 1.f}) {
    engine::Image* line = UIKit::Image(side < 0 ? "LineL" : "LineR", button->transform(), {}, {1.f, 0.8f, 0.2f, 1.f});
    // The left line is anchored at 0 and moved by +3, the right one at 1 and moved by -3: half of
    // the line's 6 units, inwards from the tab's edge.
    UIKit::Place(line->rectTransform(), {side < 0 ? 0.f : 1.f, 0.5f}, {-side * 3.f, 0.f}, {6.f, kBottomBarHeight});
    // The lines are hidden by disabling the graphic, while the lock below is hidden by
    // deactivating its object; the tab's fields hold an image for the former and a game object for
    // the latter.
    line->set_enabled(false);
    (side < 0 ? tab->lineL : tab->lineR) = line;
  }
  tab->btnText = UIKit::Label("Text", button->transform(), EnumText::Name(type), 32);
  UIKit::Place(tab->btnText->rectTransform(), {0.5f, 0.f}, {0.f, 30.f}, {200.f, 50.f});
  engine::Image* lock = UIKit::Image("Locked", button->transform(), "ui/lock");
  UIKit::Place(lock->rectTransform(), {0.5f, 0.5f}, {0.f, 10.f}, {80.f, 80.f});
  lock->set_raycastTarget(false);
  lock->gameObject().SetActive(false);
  tab->locked = &lock->gameObject();
  if (layout.badge != AlertType{}) AddBadge(button->transform(), layout.badge);
  // Leaves the button's own image as the one touch target of the tab. It must run after the
  // children are made, and the `true` includes inactive objects, without which the lock and the
  // badge's dot would be missed.
  for (auto* g : button->gameObject().GetComponentsInChildren<engine::Graphic>(true))
    if (g != button->GetComponent<engine::Image>()) g->set_raycastTarget(false);
  button->onClick().AddListener([tab] { tab->OnClickButton(); });
  bar.buttonsList.emplace_back(tab);
  button->gameObject().SetActive(true);
  return tab;
}

void BuildBottomBar(engine::Transform& canvas) {
  engine::RectTransform* strip = Strip("BottomBar", canvas, 0.f, kBottomBarHeight);
  auto* bar = strip->gameObject().AddComponent<UIBottomBar>();
  // Listed from left to right. A badge with several flags lights for any one of them: the equip
  // tab reacts to a new item, a possible upgrade or a possible fusion.
  const TabLayout tabs[] = {
      {ScreenType::Store, "ui/tab_store", AlertType::hasCrate},
      {ScreenType::Equip, "ui/tab_equip", AlertType::hasNewItem | AlertType::canUpgrade | AlertType::canFuse},
      {ScreenType::Maps, "ui/tab_maps", AlertType::hasTimeReward | AlertType::hasChapterReward},
      {ScreenType::Skills, "ui/tab_skills", AlertType::canBuySkill},
      {ScreenType::Settings, "ui/tab_settings", AlertType{}},
  };
  int index = 0;
  // The count passed must equal the number of entries in the table, since it sets both the anchors
  // and the widths of the tabs.
  for (const TabLayout& tab : tabs) AddTab(*bar, *strip, tab, index++, 5);
}

// --- top bar ---

void AddCounter(UITopBar& bar, engine::Transform& parent, TopBarButtonType type, const char* sprite, int index) {
  engine::Button* button = UIKit::Button("Counter" + EnumText::Name(type), parent, {}, Sfx::None, "ui/bar_back");
  // The divisor 4 is the number of counters in BuildTopBar's table, which gives anchors of 0.125,
  // 0.375, 0.625 and 0.875. A fifth counter would land beyond the right edge unless the divisor
  // changes too.
  UIKit::Place(button->rectTransform(), {(index + 0.5f) / 4.f, 0.5f}, {0.f, 0.f}, {250.f, 100.f});
  button->gameObject().SetActive(false);  // wakes once wired
  auto* counter = button->gameObject().AddComponent<UITopBarButton>();
  counter->btnType = type;
  engine::Image* fill = UIKit::Bar("Fill", button->transform(), 0.f);
  counter->fill = fill;
  engine::Image* icon = UIKit::Image("Icon", button->transform(), sprite);
  UIKit::Place(icon->rectTransform(), {0.f, 0.5f}, {40.f, 0.f}, {90.f, 90.f});
  counter->icon = icon;
  counter->btnText = UIKit::Label("Text", button->transform(), "", 38);
  UIKit::Stretch(counter->btnText->rectTransform());
  // Moves only the left edge of the stretched text, by 80 units, to make room for the icon at that
  // end.
  counter->btnText->rectTransform().set_offsetMin({80.f, 0.f});
  counter->sndText = UIKit::Label("Timer", button->transform(), "", 28);
  // The negative offset from the bottom anchor drops the timer to the counter's lower edge, below
  // the main text.
  UIKit::Place(counter->sndText->rectTransform(), {0.5f, 0.f}, {40.f, -22.f}, {200.f, 40.f});
  // As in AddTab, touches are left to the button's own image, so this has to follow the last
  // child.
  for (auto* g : button->gameObject().GetComponentsInChildren<engine::Graphic>(true))
    if (g != button->GetComponent<engine::Image>()) g->set_raycastTarget(false);
  button->onClick().AddListener([counter] { counter->OnClickButton(); });
  bar.topButtonsList.emplace_back(counter);
  button->gameObject().SetActive(true);
}

void BuildTopBar(engine::Transform& canvas) {
  engine::RectTransform* strip = Strip("TopBar", canvas, 1.f, kTopBarHeight);
  auto* bar = strip->gameObject().AddComponent<UITopBar>();
  const std::pair<TopBarButtonType, const char*> counters[] = {{TopBarButtonType::Level, "ui/icon_level"},
                                                               {TopBarButtonType::Energy, "ui/icon_energy"},
                                                               {TopBarButtonType::SC, "ui/icon_sc"},
                                                               {TopBarButtonType::HC, "ui/icon_hc"}};
  int index = 0;
  for (const auto& [type, sprite] : counters) AddCounter(*bar, *strip, type, sprite, index++);
}

// Runs as a template builder, so the coin is made without a parent. Its label is wider than the
// coin's 70 units to leave room for an amount.
engine::GameObject* BuildCoin() {
  engine::RectTransform* root = engine::RectTransform::Create("Coin");
  root->set_sizeDelta({70.f, 70.f});
  root->gameObject().AddComponent<engine::Image>()->set_sprite(SpriteLibrary::Get("ui/coin"));
  root->gameObject().GetComponent<engine::Image>()->set_raycastTarget(false);
  engine::Text* label = UIKit::Label("Text", *root, "", 40);
  UIKit::Place(label->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {240.f, 60.f});
  return &root->gameObject();
}

void BuildCurrencyAnimation(engine::Transform& canvas) {
  engine::RectTransform* root = engine::RectTransform::Create("CurrencyAnimation", &canvas);
  // A point of zero size at the canvas centre, so positions of children anchored to it are offsets
  // from the middle of the screen.
  UIKit::Place(*root, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  root->gameObject().AddComponent<UICurrencyAnimation>()->coinTemplate = engine::Resources::LoadTemplate(kCoinTemplate);
}

// --- popups ---

void BuildPopups(engine::Transform& canvas, UIPopupManagerMain& manager) {
  engine::RectTransform* layer = engine::RectTransform::Create("Popups", &canvas);
  UIKit::Stretch(*layer);
  BuildStorePopups(manager, *layer);
  // AddPopup makes the frame, lists the popup and hides it; the outer call then fills its window.
  // The content builder relies on that frame, so the two can't be swapped.
  BuildTimeRewardPopup(*AddPopup<UIPopupTimeReward>(manager, *layer, PopupType::TimeRewards, "TIME REWARD"));
  BuildItemDetailsPopup(*AddPopup<UIPopupEquipItemDetails>(manager, *layer, PopupType::EquipItemDetails, "ITEM"));
  BuildSkillUpgradedPopup(*AddPopup<UIPopupSkillUpgraded>(manager, *layer, PopupType::SkillUpgraded, "SKILL UPGRADED"));
  BuildFusionRewardPopup(*AddPopup<UIPopupFusionReward>(manager, *layer, PopupType::FusionReward, "FUSION"));
  AddResumeProgressPopup(manager, *layer);
  manager.popupMini = BuildPopupMini(*layer);
}

}  // namespace

void BuildMenu(engine::Scene&) {
  RegisterPopupTemplates();
  // Must come before BuildCurrencyAnimation, which loads this template while the menu is being
  // built.
  engine::Resources::RegisterTemplate(kCoinTemplate, BuildCoin);
  engine::Canvas* canvas = UIKit::Canvas("MenuCanvas", kMenuSortingOrder);
  canvas->gameObject().SetActive(false);  // wakes once its parts are in place
  engine::Transform& root = canvas->transform();
  canvas->gameObject().AddComponent<UIMainMenu>();
  BuildScreens(root);
  BuildBottomBar(root);
  BuildTopBar(root);
  BuildCurrencyAnimation(root);
  // The popup manager is a component of the canvas itself, while the popups it lists live in their
  // own layer below it.
  BuildPopups(root, *canvas->gameObject().AddComponent<UIPopupManagerMain>());
  BuildMenuCheats(root);
  canvas->gameObject().SetActive(true);
  // Created only if none is current, so an event system that already exists is reused and not
  // doubled.
  if (!engine::EventSystem::current()) engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

}  // namespace game
