/*
 * Builds the store screen, its four popups and the purchase and ad services as trees of widgets,
 * and hands those widgets to the components that drive them. Prices, amounts and most icons are
 * left blank here for those components to fill. Clicks travel through lambdas that hold a plain
 * pointer to the component. Crates and packs come from shared helpers, and the packs also append
 * themselves to the list of the screen or popup that owns them.
 */
#include "game/scenes/StoreScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/foundation/utils/SimpleScale.h"
#include "game/online/AdsManager.h"
#include "game/online/Purchaser.h"
#include "game/scenes/PopupTemplates.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/UIScreenStore.h"
#include "game/ui/popups/UIPopupBuyEnergy.h"
#include "game/ui/popups/UIPopupCrateReward.h"
#include "game/ui/popups/UIPopupInsufficientHC.h"
#include "game/ui/popups/UIPopupInsufficientSC.h"

namespace game {

namespace {

// Used by both the store screen and the insufficient-HC popup. The popup has room for six: a
// seventh pack (i = 6) would land at (-300, -150), on top of the fourth.
constexpr int kHCPackButtons = 6;
constexpr int kSCPackButtons = 3;
// Puts the ad player over canvases with a lower sorting order.
constexpr int kAdsSortingOrder = 900;

// The label starts empty and ignores raycasts, so one lying on a button does not take the button's
// clicks.
engine::Text* PlacedLabel(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                          engine::Vector2 position, engine::Vector2 size, int fontSize = 36) {
  engine::Text* label = UIKit::Label(name, parent, "", fontSize);
  UIKit::Place(label->rectTransform(), anchor, position, size);
  label->set_raycastTarget(false);
  return label;
}

// The anchor is fixed at the parent's centre, so the position is an offset from there, with
// negative y going down.
engine::Button* PlacedButton(const std::string& name, engine::Transform& parent, std::string text, Sfx sound,
                             engine::Vector2 position, engine::Vector2 size) {
  engine::Button* button = UIKit::Button(name, parent, std::move(text), sound);
  UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, position, size);
  return button;
}

// A row of the store's list.
engine::RectTransform* Row(const std::string& name, engine::Transform& list, float height) {
  engine::Image* row = UIKit::Image(name, list, "ui/panel");
  // Only the height is set here. A width delta of 0 leaves the width to the anchors or the list's
  // layout.
  row->rectTransform().set_sizeDelta({0.f, height});
  return &row->rectTransform();
}

// Builds one crate tile. The type string names the object and is stored as the crate's type, and x
// is the offset from the row's centre.
UIStoreCrateButton* AddCrate(engine::Transform& parent, const std::string& type, float x) {
  engine::RectTransform* root = engine::RectTransform::Create("Crate_" + type, &parent);
  UIKit::Place(*root, {0.5f, 0.5f}, {x, 0.f}, {460.f, 380.f});
  auto* crate = root->gameObject().AddComponent<UIStoreCrateButton>();
  crate->crateType = type;
  crate->itemIcon = UIKit::Image("Icon", *root);
  UIKit::Place(crate->itemIcon->rectTransform(), {0.5f, 1.f}, {0.f, -90.f}, {160.f, 160.f});
  crate->itemNameText = PlacedLabel("Name", *root, {0.5f, 1.f}, {0.f, -200.f}, {440.f, 50.f});
  crate->nextAdTimer = PlacedLabel("Timer", *root, {0.5f, 0.f}, {0.f, 120.f}, {440.f, 40.f}, 28);
  engine::Button* buy = PlacedButton("Buy", *root, "", Sfx::None, {0.f, -140.f}, {300.f, 90.f});
  // The plain pointer holds because the button is a child of the crate's own object and is
  // destroyed with it.
  buy->onClick().AddListener([crate] { crate->OnClickBuyButton(); });
  crate->buyButton = &buy->gameObject();
  crate->itemPriceText = PlacedLabel("Price", buy->transform(), {0.5f, 0.5f}, {30.f, 0.f}, {200.f, 60.f});
  crate->currencyIcon = UIKit::Image("Currency", buy->transform());
  UIKit::Place(crate->currencyIcon->rectTransform(), {0.f, 0.5f}, {50.f, 0.f}, {60.f, 60.f});
  // The video button has the same place and size as the buy button, so the two are alternatives.
  // With both active, this later sibling would cover the other.
  engine::Button* ad = PlacedButton("Video", *root, "FREE", Sfx::UIButtonGeneric, {0.f, -140.f}, {300.f, 90.f});
  ad->onClick().AddListener([crate] { crate->OnClickAdButton(); });
  crate->adButton = &ad->gameObject();
  engine::Image* alert = UIKit::Image("Alert", *root, "ui/badge");
  UIKit::Place(alert->rectTransform(), {1.f, 1.f}, {-30.f, -30.f}, {44.f, 44.f});
  crate->alert = &alert->gameObject();
  return crate;
}

// The Button parameter is the pack component, deduced from the list, while engine::Button is the
// clickable widget it is added to. The type must offer the icon, the three texts and
// OnClickBuyButton used below.
template <class Button>
Button* AddPack(engine::Transform& parent, const std::string& name, float x, std::vector<engine::Ref<Button>>& list) {
  engine::Button* button = UIKit::Button(name, parent, "", Sfx::None, "ui/panel");
  UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, {x, 0.f}, {300.f, 260.f});
  auto* pack = button->gameObject().AddComponent<Button>();
  pack->itemIcon = UIKit::Image("Icon", button->transform());
  UIKit::Place(pack->itemIcon->rectTransform(), {0.5f, 1.f}, {0.f, -70.f}, {100.f, 100.f});
  // Without this the icon would be a raycast target of its own in front of the button.
  pack->itemIcon->set_raycastTarget(false);
  pack->itemNameText = PlacedLabel("Name", button->transform(), {0.5f, 1.f}, {0.f, -20.f}, {280.f, 40.f}, 28);
  pack->itemAmountText = PlacedLabel("Amount", button->transform(), {0.5f, 0.f}, {0.f, 90.f}, {280.f, 50.f});
  pack->itemPriceText = PlacedLabel("Price", button->transform(), {0.5f, 0.f}, {0.f, 35.f}, {280.f, 50.f});
  button->onClick().AddListener([pack] { pack->OnClickBuyButton(); });
  // Packs are appended in creation order, so the list index matches the number in the name.
  list.emplace_back(pack);
  return pack;
}

// Splits the packs into rows of three. A count of 6 gives Row0 with packs 0 to 2 and Row1 with
// packs 3 to 5; a count of 4 would leave pack 3 alone at the left of Row1. Columns lie at x =
// -320, 0 and 320, so packs 300 wide have gaps of 20.
template <class Button>
void AddPackRows(engine::Transform& list, const std::string& name, int count, std::vector<engine::Ref<Button>>& buttons) {
  for (int first = 0; first < count; first += 3) {
    engine::RectTransform* row = Row(name + "Row" + std::to_string(first / 3), list, 280.f);
    for (int i = first; i < count && i < first + 3; ++i)
      AddPack(*row, name + std::to_string(i), -320.f + 320.f * static_cast<float>(i - first), buttons);
  }
}

}  // namespace

void BuildStoreScreen(UIScreenManager& manager, engine::Transform& parent) {
  engine::RectTransform* root = UIKit::Panel("ScreenStore", parent, {0.13f, 0.16f, 0.21f, 1.f});
  auto* store = root->gameObject().AddComponent<UIScreenStore>();
  store->screenType = ScreenType::Store;
  engine::Text* title = UIKit::Label("Title", *root, "STORE", 64);
  UIKit::Place(title->rectTransform(), {0.5f, 1.f}, {0.f, -80.f}, {900.f, 120.f});
  engine::ScrollRect* scroll = UIKit::ScrollList("List", *root);
  UIKit::Stretch(scroll->rectTransform(), 40.f);
  // Must follow Stretch, which sets a margin of 40 on all sides. This widens the top margin to 180
  // to leave room for the title.
  scroll->rectTransform().set_offsetMax({-40.f, -180.f});
  engine::Transform& list = *scroll->content();
  engine::RectTransform* crates = Row("Crates", list, 420.f);
  store->cratesContainer = &crates->gameObject();
  // The tiles are 460 wide, so centres at -250 and 250 leave a gap of 40 between them.
  store->crateButtons.emplace_back(AddCrate(*crates, "silver", -250.f));
  store->crateButtons.emplace_back(AddCrate(*crates, "golden", 250.f));
  AddPackRows(list, "HCPack", kHCPackButtons, store->hcButtons);
  AddPackRows(list, "SCPack", kSCPackButtons, store->scButtons);
  manager.screensList.emplace_back(store);
  // The screen is hidden but stays reachable through the manager's list.
  root->gameObject().SetActive(false);
}

namespace {

// Depends on the tree that AddPopup makes: a child named "Window", and the background as child 0.
// Changing that name or order there breaks the lookups here.
void BuildCrateReward(UIPopupManagerMain& manager, engine::Transform& layer) {
  auto* popup = AddPopup<UIPopupCrateReward>(manager, layer, PopupType::CrateReward, "CRATE");
  engine::Transform& root = popup->transform();
  engine::Transform& window = *root.Find("Window");
  // Turns the existing background into a button, so a click outside the window closes the popup.
  engine::Button* bg = root.GetChild(0)->gameObject().AddComponent<engine::Button>();
  bg->onClick().AddListener([popup] { popup->OnClickClose(); });
  popup->bgButton = bg;
  popup->crateImage = UIKit::Image("Crate", window);
  UIKit::Place(popup->crateImage->rectTransform(), {0.5f, 0.5f}, {0.f, 100.f}, {300.f, 300.f});
  auto* scale = popup->crateImage->gameObject().AddComponent<Ferrovane::Utils::SimpleScale>();
  scale->target = {1.3f, 1.3f, 1.f};
  scale->time = 0.6f;
  // The scaling to 1.3 times the size over 0.6 seconds waits until the component is enabled.
  scale->set_enabled(false);
  engine::RectTransform* tile = engine::RectTransform::Create("Item", &window);
  // The item tile is centred on the same point as the crate image and starts hidden, so it can
  // take the crate's place.
  UIKit::Place(*tile, {0.5f, 0.5f}, {0.f, 100.f}, {260.f, 260.f});
  auto* gear = tile->gameObject().AddComponent<UIEquipGearButton>();
  engine::Image* frame = UIKit::Image("Rarity", *tile);
  gear->rarityPaint.emplace_back(frame);
  gear->itemIcon = UIKit::Image("Icon", *tile);
  // The inset of 30 on each side keeps the rarity frame visible around the icon.
  UIKit::Stretch(gear->itemIcon->rectTransform(), 30.f);
  gear->itemLvlText = PlacedLabel("Level", *tile, {0.5f, 0.f}, {0.f, 20.f}, {240.f, 40.f}, 30);
  popup->itemInfo = gear;
  tile->gameObject().SetActive(false);
  popup->itemName = PlacedLabel("ItemName", window, {0.5f, 0.5f}, {0.f, -110.f}, {800.f, 60.f}, 44);
  engine::Button* buy = PlacedButton("Buy", window, "OPEN AGAIN", Sfx::None, {0.f, -330.f}, {500.f, 130.f});
  buy->onClick().AddListener([popup] { popup->OnClickBuy(); });
  popup->buyButton = &buy->gameObject();
  popup->cratePrice = PlacedLabel("Price", buy->transform(), {0.5f, 0.f}, {40.f, 30.f}, {240.f, 50.f});
  popup->currencyIcon = UIKit::Image("Currency", buy->transform());
  UIKit::Place(popup->currencyIcon->rectTransform(), {0.f, 0.f}, {70.f, 30.f}, {50.f, 50.f});
  engine::RectTransform* oldGroup = engine::RectTransform::Create("OldPrice", &buy->transform());
  UIKit::Place(*oldGroup, {1.f, 0.5f}, {100.f, 0.f}, {160.f, 60.f});
  popup->cratePriceOld = PlacedLabel("Price", *oldGroup, {0.5f, 0.5f}, {0.f, 0.f}, {160.f, 60.f});
  // The price, currency icon and old price are all children of this button, so they are hidden
  // along with it.
  buy->gameObject().SetActive(false);
}

void BuildInsufficientHC(UIPopupManagerMain& manager, engine::Transform& layer) {
  auto* popup = AddPopup<UIPopupInsufficientHC>(manager, layer, PopupType::InsufficientHC, "NOT ENOUGH HC");
  engine::Transform& window = *popup->transform().Find("Window");
  // AddPack places a pack by x alone, at y = 0, so the local position is set again afterwards to
  // form two rows. Pack 4 gets column 4 % 3 = 1, so x = 0, and as 4 is not below 3 its y is -150.
  for (int i = 0; i < kHCPackButtons; ++i)
    AddPack(window, "HCPack" + std::to_string(i), -300.f + 300.f * static_cast<float>(i % 3), popup->hcButtons)
        ->transform()
        .set_localPosition({-300.f + 300.f * static_cast<float>(i % 3), i < 3 ? 150.f : -150.f, 0.f});
  engine::Button* buy = PlacedButton("BuyHC", window, "BUY", Sfx::None, {0.f, -430.f}, {400.f, 120.f});
  buy->onClick().AddListener([popup] { popup->OnClickBuyHC(); });
}

void BuildInsufficientSC(UIPopupManagerMain& manager, engine::Transform& layer) {
  auto* popup = AddPopup<UIPopupInsufficientSC>(manager, layer, PopupType::InsufficientSC, "NOT ENOUGH SC");
  engine::Transform& window = *popup->transform().Find("Window");
  // The button has no text of its own; the price label added below is its only caption.
  engine::Button* buy = PlacedButton("BuySC", window, "", Sfx::None, {0.f, -200.f}, {500.f, 140.f});
  buy->onClick().AddListener([popup] { popup->OnClickBuySC(); });
  popup->hcPrice = PlacedLabel("Price", buy->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 80.f}, 48);
}

// Offers two refills side by side, HC on the left and a video on the right. At 360 wide with
// centres at -200 and 200, they are 40 apart.
void BuildBuyEnergy(UIPopupManagerMain& manager, engine::Transform& layer) {
  auto* popup = AddPopup<UIPopupBuyEnergy>(manager, layer, PopupType::BuyEnergy, "ENERGY");
  engine::Transform& window = *popup->transform().Find("Window");
  engine::Button* buy = PlacedButton("BuyHC", window, "", Sfx::None, {-200.f, -100.f}, {360.f, 300.f});
  buy->onClick().AddListener([popup] { popup->OnClickBuy(); });
  popup->refillAmountHC = PlacedLabel("Amount", buy->transform(), {0.5f, 1.f}, {0.f, -60.f}, {300.f, 60.f}, 48);
  popup->costRefillInHC = PlacedLabel("Cost", buy->transform(), {0.5f, 0.f}, {0.f, 60.f}, {300.f, 60.f});
  engine::Button* video = PlacedButton("Video", window, "", Sfx::None, {200.f, -100.f}, {360.f, 300.f});
  video->onClick().AddListener([popup] { popup->OnClickVideo(); });
  // The whole button is handed over, so switching it off removes the offer with its amount and
  // remaining-ads labels.
  popup->refillWithAdGO = &video->gameObject();
  popup->refillAmountAd = PlacedLabel("Amount", video->transform(), {0.5f, 1.f}, {0.f, -60.f}, {300.f, 60.f}, 48);
  popup->remainingAdsToday = PlacedLabel("Remaining", video->transform(), {0.5f, 0.f}, {0.f, 60.f}, {340.f, 60.f}, 28);
}

}  // namespace

void BuildStorePopups(UIPopupManagerMain& manager, engine::Transform& layer) {
  BuildBuyEnergy(manager, layer);
  BuildInsufficientHC(manager, layer);
  BuildInsufficientSC(manager, layer);
  BuildCrateReward(manager, layer);
}

// The purchaser needs no widgets and can wake at once, while the ads manager is built switched off
// because it refers to its player window.
void PlaceStoreServices() {
  engine::GameObject::Create("Purchaser")->AddComponent<Purchaser>();
  engine::GameObject* adsObject = engine::GameObject::Create("AdsManager");
  adsObject->SetActive(false);  // wakes with its player window in place
  auto* ads = adsObject->AddComponent<AdsManager>();
  engine::Canvas* canvas = UIKit::Canvas("AdPlayer", kAdsSortingOrder);
  // Passing false keeps the canvas's local values instead of recomputing them to hold its world
  // position.
  canvas->transform().SetParent(&adsObject->transform(), false);
  UIKit::Panel("Backdrop", canvas->transform(), {0.f, 0.f, 0.f, 0.95f});
  ads->countdown = PlacedLabel("Countdown", canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 200.f}, 120);
  engine::Button* skip = PlacedButton("Skip", canvas->transform(), "Skip", Sfx::UIButtonGeneric, {0.f, -400.f},
                                      {300.f, 120.f});
  skip->onClick().AddListener([ads] { ads->OnClickSkip(); });
  ads->player = &canvas->gameObject();
  // The window gets its own switch turned off before the parent is turned on, so waking the ads
  // manager does not show an empty player.
  canvas->gameObject().SetActive(false);
  adsObject->SetActive(true);
}

}  // namespace game
