// The run canvas's popups and the menu's resume offer, as stand-in shapes of the UI kit.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/scenes/MapsScreens.h"
#include "game/scenes/PopupTemplates.h"
#include "game/ui/menu/UIHC.h"
#include "game/ui/popups/UIAcquiredAbilities.h"
#include "game/ui/popups/UIButtonAbility.h"
#include "game/ui/popups/UIPopupBackToMenu.h"
#include "game/ui/popups/UIPopupBlackMarket.h"
#include "game/ui/popups/UIPopupLevelUp.h"
#include "game/ui/popups/UIPopupPause.h"
#include "game/ui/popups/UIPopupReachedStage.h"
#include "game/ui/popups/UIPopupResumeProgress.h"
#include "game/ui/popups/UIPopupRevive.h"

namespace game {

namespace {

constexpr int kAbilityButtons = 3;
constexpr int kAcquiredAbilitySlots = 24;  // more than a run can take

// The position is an offset from the parent's centre, since the anchor is fixed at (0.5, 0.5).
// Raycasts are turned off so that a label lying on a button does not take the tap meant for it.
engine::Text* Text(const std::string& name, engine::Transform& parent, engine::Vector2 position, engine::Vector2 size,
                   int fontSize = 44, std::string text = {}) {
  engine::Text* label = UIKit::Label(name, parent, std::move(text), fontSize);
  UIKit::Place(label->rectTransform(), {0.5f, 0.5f}, position, size);
  label->set_raycastTarget(false);
  return label;
}

// A button of the window whose handler plays its own sound.
engine::Button* Action(const std::string& name, engine::Transform& parent, std::string text, engine::Vector2 position,
                       std::function<void()> onClick, engine::Vector2 size = {340.f, 130.f}) {
  engine::Button* button = UIKit::Button(name, parent, std::move(text), Sfx::None);
  UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, position, size);
  // The builders below capture the popup pointer by value, so a handler stays valid after its
  // builder returns, as long as the popup itself exists.
  button->onClick().AddListener(std::move(onClick));
  return button;
}

// A popup of the kit's frame, hidden and listed (its close button closes it), with the frame's
// window and close button.
template <class Popup>
Popup* Frame(UIPopupManager& manager, engine::Transform& layer, PopupType type, const std::string& title,
             UIKit::Frame* frameOut = nullptr) {
  Popup* popup = AddPopup<Popup>(manager, layer, type, title);
  // A caller that passes a frame gets pointers into the new hierarchy. The parts are found by
  // name, so "Window" and its child "ButtonClose" must match the names the frame was built with,
  // because both results are used directly.
  if (frameOut) {
    frameOut->root = &static_cast<engine::RectTransform&>(popup->transform());
    frameOut->window = static_cast<engine::RectTransform*>(popup->transform().Find("Window"));
    frameOut->close = frameOut->window->Find("ButtonClose")->gameObject().GetComponent<engine::Button>();
  }
  return popup;
}

// Serves both ability choices with the same popup class and buttons, listed under a different type
// and title. Any type other than Levelup gets the start title.
void BuildAbilityChoice(UIPopupManager& manager, engine::Transform& layer, PopupType type) {
  UIKit::Frame frame;
  auto* popup = Frame<UIPopupLevelUp>(manager, layer, type, type == PopupType::Levelup ? "LEVEL UP!" : "START ABILITY",
                                      &frame);
  frame.close->gameObject().SetActive(false);  // only a choice closes it
  for (int j = 0; j < kAbilityButtons; ++j) {
    engine::Button* button = UIKit::Button("Ability" + std::to_string(j), *frame.window, {}, Sfx::UIButtonGeneric);
    // The three buttons sit at y = 260, 0 and -260; with a height of 220 that leaves 40 between
    // neighbours. Another button count needs another start or step to stay centred.
    UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, {0.f, 260.f - 260.f * static_cast<float>(j)}, {760.f, 220.f});
    auto* offer = button->gameObject().AddComponent<UIButtonAbility>();
    offer->btnId = j;
    offer->btn = button;
    offer->levelupPopup = popup;
    offer->icon = UIKit::Image("Icon", button->transform());
    UIKit::Place(offer->icon->rectTransform(), {0.f, 0.5f}, {120.f, 0.f}, {160.f, 160.f});
    offer->icon->set_raycastTarget(false);
    offer->text = Text("Name", button->transform(), {90.f, 0.f}, {520.f, 160.f}, 46);
    // The pointer is captured by value, so each button keeps its own offer after the loop moves
    // on.
    button->onClick().AddListener([offer] { offer->OnClickAbility(); });
  }
}

void BuildRevive(UIPopupManager& manager, engine::Transform& layer) {
  UIKit::Frame frame;
  auto* popup = Frame<UIPopupRevive>(manager, layer, PopupType::Revive, "REVIVE?", &frame);
  engine::Transform& window = *frame.window;
  popup->countdown = Text("Countdown", window, {0.f, 220.f}, {400.f, 240.f}, 180);
  engine::Image* hcIcon = UIKit::Image("IconHC", window, "ui/icon_hc");
  UIKit::Place(hcIcon->rectTransform(), {0.5f, 0.5f}, {-200.f, -40.f}, {80.f, 80.f});
  auto* hc = hcIcon->gameObject().AddComponent<UIHC>();
  hc->hcText = Text("HC", hcIcon->transform(), {140.f, 0.f}, {200.f, 80.f}, 44);
  // The caption stays empty because the button carries two labels of its own: the fixed word left
  // of the centre and, right of it, the cost that the popup can rewrite through reviveCost.
  engine::Button* revive = Action("ButtonRevive", window, {}, {0.f, -260.f}, [popup] { popup->OnClickRevive(); },
                                  {480.f, 150.f});
  Text("Label", revive->transform(), {-60.f, 0.f}, {260.f, 120.f}, 50, "REVIVE");
  popup->reviveCost = Text("Cost", revive->transform(), {140.f, 0.f}, {160.f, 120.f}, 44);
}

// Builds the card that the results popup keeps in levelupScreen. It is stretched over the window
// and returned inactive, so it stays out of sight until something activates it.
UIPlayerLevelup* BuildLevelupCard(engine::Transform& window) {
  engine::Image* card = UIKit::Image("LevelupCard", window, "ui/panel", {0.1f, 0.1f, 0.2f, 0.95f});
  UIKit::Stretch(card->rectTransform(), 40.f);
  auto* levelup = card->gameObject().AddComponent<UIPlayerLevelup>();
  levelup->titleText = Text("Title", card->transform(), {0.f, 250.f}, {760.f, 120.f}, 64);
  levelup->levelText = Text("Level", card->transform(), {0.f, 40.f}, {300.f, 200.f}, 150);
  levelup->currencyText = Text("Reward", card->transform(), {0.f, -200.f}, {400.f, 100.f}, 56);
  card->gameObject().SetActive(false);
  return levelup;
}

void BuildResults(UIPopupManager& manager, engine::Transform& layer) {
  UIKit::Frame frame;
  auto* popup = Frame<UIPopupReachedStage>(manager, layer, PopupType::ReachedStage, "REACHED STAGE", &frame);
  engine::Transform& window = *frame.window;
  // Over the whole popup once closing is allowed: a tap anywhere closes.
  engine::Button* tap = UIKit::Button("TapToClose", *frame.root, {}, Sfx::None, {});
  UIKit::Stretch(tap->rectTransform());
  // Only the colour goes to zero alpha; the image stays in place, as it is the surface that
  // receives the tap.
  tap->GetComponent<engine::Image>()->set_color({0.f, 0.f, 0.f, 0.f});
  Text("Hint", tap->transform(), {0.f, -700.f}, {800.f, 80.f}, 40, "TAP TO CLOSE");
  tap->onClick().AddListener([popup] { popup->OnClickClose(); });
  popup->tapToClose = &tap->gameObject();
  popup->closeBtn = frame.close;
  popup->reachedStage = Text("Stage", window, {0.f, 330.f}, {400.f, 160.f}, 130);
  popup->newBest = &Text("NewBest", window, {0.f, 220.f}, {400.f, 60.f}, 40, "NEW BEST!")->gameObject();
  popup->beatPlayers = Text("BeatPlayers", window, {0.f, 110.f}, {760.f, 120.f}, 40);
  engine::RectTransform* loot = engine::RectTransform::Create("Loot", &window);
  UIKit::Place(*loot, {0.5f, 0.5f}, {0.f, -60.f}, {800.f, 200.f});
  int slot = 0;
  // The order here is the order on screen from left to right and also the order of lootItems. The
  // slots are centred on the row at x = -320, -160, 0, 160 and 320; a sixth type would land at
  // 480, outside the row's width of 800.
  for (LootType type : {LootType::SC, LootType::weaponBP, LootType::armorBP, LootType::techBP, LootType::droneBP}) {
    UILootItem* item = BuildLootItem(*loot, type);
    UIKit::Place(item->hex->rectTransform(), {0.5f, 0.5f}, {-320.f + 160.f * static_cast<float>(slot++), 0.f},
                 {150.f, 170.f});
    popup->lootItems.emplace_back(item);
  }
  popup->playerLevel = Text("PlayerLevel", window, {-300.f, -260.f}, {200.f, 80.f}, 44);
  engine::Image* bar = UIKit::Bar("PlayerLevelBar", window, 0.f);
  // The kit returns the fill image, while the part to position is its parent. If that parent is
  // missing or is not a RectTransform, the bar keeps the place the kit gave it.
  if (auto* back = dynamic_cast<engine::RectTransform*>(bar->transform().parent()))
    UIKit::Place(*back, {0.5f, 0.5f}, {100.f, -260.f}, {560.f, 50.f});
  popup->playerLevelFill = bar;
  popup->levelupScreen = BuildLevelupCard(window);
}

void BuildPause(UIPopupManager& manager, engine::Transform& layer) {
  UIKit::Frame frame;
  auto* popup = Frame<UIPopupPause>(manager, layer, PopupType::Paused, "PAUSED", &frame);
  engine::Transform& window = *frame.window;
  engine::RectTransform* list = engine::RectTransform::Create("AcquiredAbilities", &window);
  UIKit::Place(*list, {0.5f, 0.5f}, {0.f, 150.f}, {800.f, 400.f});
  list->gameObject().AddComponent<UIAcquiredAbilities>();
  for (int i = 0; i < kAcquiredAbilitySlots; ++i) {
    engine::RectTransform* slot = engine::RectTransform::Create("Ability" + std::to_string(i), list);
    // Eight slots to a row, counted from the list's top left corner: slot 10 is column 2 of row 1,
    // at x = 250 and y = -150. Eight columns of 100 fill the list's width of 800, and 24 slots
    // make three rows, 300 of its 400 in height.
    UIKit::Place(*slot, {0.f, 1.f}, {50.f + 100.f * static_cast<float>(i % 8), -50.f - 100.f * static_cast<float>(i / 8)},
                 {90.f, 90.f});
    auto* item = slot->gameObject().AddComponent<UIAcquiredAbility>();
    item->img = UIKit::Image("Icon", *slot);
    item->img->set_raycastTarget(false);
  }
  Action("ButtonResume", window, "RESUME", {0.f, -200.f}, [popup] { popup->OnClickResume(); });
  Action("ButtonMenu", window, "MENU", {0.f, -370.f}, [popup] { popup->OnClickBackToMenu(); });
}

void BuildBackToMenu(UIPopupManager& manager, engine::Transform& layer) {
  UIKit::Frame frame;
  auto* popup = Frame<UIPopupBackToMenu>(manager, layer, PopupType::BackToMenu, "BACK TO MENU?", &frame);
  // Placing the window again replaces the size the frame came with; the warning and the two
  // buttons below are laid out for this height of 600.
  UIKit::Place(*frame.window, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 600.f});
  Text("Warning", *frame.window, {0.f, 60.f}, {760.f, 140.f}, 40, "The run's progress is lost.");
  Action("ButtonOK", *frame.window, "OK", {-200.f, -170.f}, [popup] { popup->OnClickOK(); });
  Action("ButtonCancel", *frame.window, "CANCEL", {200.f, -170.f}, [popup] { popup->OnClickCancel(); });
}

// Both deals are built alike and differ only in name and x. The tap goes to the deal component,
// which holds a pointer back to the popup.
UIButtonBlackMarket* BuildDeal(UIPopupBlackMarket& market, engine::Transform& window, const std::string& name, float x) {
  engine::Button* button = UIKit::Button(name, window, {}, Sfx::None);
  UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, {x, 100.f}, {360.f, 460.f});
  auto* deal = button->gameObject().AddComponent<UIButtonBlackMarket>();
  deal->btn = button;
  deal->popup = &market;
  deal->dealIcon = UIKit::Image("Icon", button->transform(), "ui/crate_golden");
  UIKit::Place(deal->dealIcon->rectTransform(), {0.5f, 0.5f}, {0.f, 60.f}, {180.f, 180.f});
  deal->textDealName = Text("Name", button->transform(), {0.f, 190.f}, {340.f, 60.f}, 36);
  deal->textDealQty = Text("Qty", button->transform(), {0.f, -60.f}, {340.f, 60.f}, 36);
  deal->textDealCost = Text("Cost", button->transform(), {0.f, -160.f}, {340.f, 60.f}, 40);
  // Sold occupies exactly the same rectangle as Cost, so the two overlap if both are active.
  // Nothing here hides either of them; the deal has pointers to both.
  deal->textSold = Text("Sold", button->transform(), {0.f, -160.f}, {340.f, 60.f}, 40, "SOLD");
  deal->soldTickGO = &UIKit::Image("SoldTick", button->transform(), "ui/badge")->gameObject();
  button->onClick().AddListener([deal] { deal->OnClickBuyDeal(); });
  return deal;
}

void BuildBlackMarket(UIPopupManager& manager, engine::Transform& layer) {
  UIKit::Frame frame;
  auto* popup = Frame<UIPopupBlackMarket>(manager, layer, PopupType::BlackMarket, "BLACK MARKET", &frame);
  popup->btnDealA = BuildDeal(*popup, *frame.window, "DealA", -200.f);
  popup->btnDealB = BuildDeal(*popup, *frame.window, "DealB", 200.f);
  // The confirmation is a panel inside the same window, not a popup listed with the manager. Its
  // buttons call the popup rather than a deal, so the popup has to know which deal is being
  // confirmed.
  engine::RectTransform* confirm = UIKit::Panel("Confirmation", *frame.window);
  Text("Question", *confirm, {0.f, 80.f}, {760.f, 120.f}, 44, "BUY THIS DEAL?");
  Action("ButtonOK", *confirm, "OK", {-200.f, -120.f}, [popup] { popup->OnClickConfirmationOK(); });
  Action("ButtonCancel", *confirm, "CANCEL", {200.f, -120.f}, [popup] { popup->OnClickConfirmationCancel(); });
  popup->confirmationGO = &confirm->gameObject();
}

}  // namespace

// Each builder below adds its popup both under the layer and to the manager's list. The returned
// manager is a component of the layer, so it lives as long as that object does.
UIPopupManagerGame* BuildRunPopups(engine::Transform& canvas) {
  engine::RectTransform* layer = engine::RectTransform::Create("Popups", &canvas);
  UIKit::Stretch(*layer);
  layer->gameObject().SetActive(false);  // the manager wakes with its list filled
  auto* manager = layer->gameObject().AddComponent<UIPopupManagerGame>();
  BuildAbilityChoice(*manager, *layer, PopupType::Levelup);
  BuildAbilityChoice(*manager, *layer, PopupType::StartAbility);
  BuildRevive(*manager, *layer);
  BuildResults(*manager, *layer);
  BuildPause(*manager, *layer);
  BuildBackToMenu(*manager, *layer);
  BuildBlackMarket(*manager, *layer);
  // This must stay last: a popup built after it would join a manager that is already awake.
  layer->gameObject().SetActive(true);
  return manager;
}

void AddResumeProgressPopup(UIPopupManager& manager, engine::Transform& parent) {
  UIKit::Frame frame;
  auto* popup = Frame<UIPopupResumeProgress>(manager, parent, PopupType::ResumeProgress, "RESUME RUN?", &frame);
  UIKit::Place(*frame.window, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 600.f});
  Text("Question", *frame.window, {0.f, 60.f}, {760.f, 140.f}, 40, "Continue the run you left?");
  Action("ButtonConfirm", *frame.window, "RESUME", {-200.f, -170.f}, [popup] { popup->OnClickConfirm(); });
  // Tapping NEW RUN is the cancel path of this popup, even though its caption reads as an action
  // of its own.
  Action("ButtonCancel", *frame.window, "NEW RUN", {200.f, -170.f}, [popup] { popup->OnClickCancel(); });
}

}  // namespace game
