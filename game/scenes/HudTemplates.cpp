// The run's heads-up display as stand-in shapes of the UI kit.
#include "game/scenes/HudTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/actors/InputController.h"
#include "game/ui/hud/UIBossIntro.h"
#include "game/ui/hud/UICrosshair.h"
#include "game/ui/hud/UIDamageText.h"
#include "game/ui/hud/UIDamageTextPool.h"
#include "game/ui/hud/UIHUD.h"
#include "game/ui/hud/UIHUDAbilityFeedback.h"
#include "game/ui/hud/UILifeBar.h"
#include "game/ui/hud/UILifeBarPool.h"
#include "game/ui/hud/UIPerfect.h"
#include "game/ui/hud/UIStageClear.h"
#include "game/ui/hud/UITokensCollected.h"
#include "game/ui/hud/UIXPAndLevelBar.h"
#include "game/ui/kit/UIKit.h"

namespace game {

namespace {

constexpr int kEnemyLifeBars = 24;
constexpr int kDamageTexts = 32;
const engine::Color kEnemyBarColor{0.9f, 0.25f, 0.2f, 1.f};
const engine::Color kPlayerBarColor{0.42f, 0.8f, 0.47f, 1.f};
const engine::Color kGhostColor{1.f, 1.f, 1.f, 0.85f};

// Labels do not take raycasts, so a press on one reaches whatever lies behind it. The text
// defaults to empty for labels that are filled in later.
engine::Text* Text(const std::string& name, engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 position,
                   engine::Vector2 size, int fontSize, std::string text = {}) {
  engine::Text* label = UIKit::Label(name, parent, std::move(text), fontSize);
  UIKit::Place(label->rectTransform(), anchor, position, size);
  label->set_raycastTarget(false);
  return label;
}

// A bare rectangle with no graphic, used to group parts or to carry a component.
engine::RectTransform* Element(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size) {
  engine::RectTransform* rt = engine::RectTransform::Create(name, &parent);
  UIKit::Place(*rt, anchor, position, size);
  return rt;
}

}  // namespace

// Builds a bar in the middle of its parent; a caller that wants it elsewhere places it again, as
// the boss bar does. The UILifeBar goes on the background, which holds both the fill and the
// ghost, so moving or hiding that object takes the whole bar along.
UILifeBar* BuildLifeBar(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Color color) {
  engine::Image* fill = UIKit::Bar(name, parent, 1.f, color);
  // UIKit::Bar hands back the fill, and the background is its parent. The cast is unchecked and
  // relies on that parent being a RectTransform.
  auto& back = static_cast<engine::RectTransform&>(*fill->transform().parent());
  UIKit::Place(back, {0.5f, 0.5f}, {0.f, 0.f}, size);
  engine::Image* ghost = UIKit::Image("Ghost", back, {}, kGhostColor);
  ghost->set_raycastTarget(false);
  ghost->set_type(engine::Image::Type::Filled);
  ghost->set_fillMethod(engine::Image::FillMethod::Horizontal);
  ghost->set_fillOrigin(static_cast<int>(engine::Image::OriginHorizontal::Left));
  // With a fill amount of zero the ghost draws nothing until the bar uses it.
  ghost->set_fillAmount(0.f);
  // Anchored at the bar's left edge, so that its anchored x is the offset of its start.
  engine::RectTransform& rt = ghost->rectTransform();
  rt.set_anchorMin({0.f, 0.5f});
  rt.set_anchorMax({0.f, 0.5f});
  rt.set_pivot({0.f, 0.5f});
  rt.set_sizeDelta(size);
  // On a bar 150 wide, an anchored x of 75 would start the ghost at the middle.
  rt.set_anchoredPosition({0.f, 0.f});
  auto* bar = back.gameObject().AddComponent<UILifeBar>();
  bar->fill = fill;
  bar->tmpFill = ghost;
  bar->rectTransform = &back;
  return bar;
}

// Fills the canvas for widgets that follow the world and stores the player's bar in the HUD. The
// two pools are switched off and on here by themselves, because they are not under the HUD's root
// and its activation does not reach them.
void BuildWorldWidgets(engine::Transform& dynamicCanvas, UIHUD& hud) {
  // Sizes in units of the reference screen, as on the run canvas.
  if (!dynamicCanvas.gameObject().GetComponent<engine::CanvasScaler>()) {
    // Added when the canvas has no scaler yet; an existing one keeps its settings.
    auto* scaler = dynamicCanvas.gameObject().AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({UIKit::kReferenceWidth, UIKit::kReferenceHeight});
    // A match of 1 scales by height alone: a screen half as high as the reference gives a scale of
    // 0.5, whatever its width.
    scaler->set_matchWidthOrHeight(1.f);
  }
  // Each pool wakes once its items are under it.
  engine::RectTransform* bars = Element("LifeBarPool", dynamicCanvas, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  bars->gameObject().SetActive(false);
  bars->gameObject().AddComponent<UILifeBarPool>();
  for (int i = 0; i < kEnemyLifeBars; ++i) BuildLifeBar("LifeBar" + std::to_string(i), *bars, {150.f, 18.f}, kEnemyBarColor);
  bars->gameObject().SetActive(true);
  // The player's bar is a sibling of the pool, not a child, so it is not among the enemy bars that
  // the pool holds.
  hud.playerLifebar = BuildLifeBar("PlayerLifeBar", dynamicCanvas, {180.f, 22.f}, kPlayerBarColor);

  engine::RectTransform* texts = Element("DamageTextPool", dynamicCanvas, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  texts->gameObject().SetActive(false);
  texts->gameObject().AddComponent<UIDamageTextPool>();
  // Each item carries references to its own label and rectangle, set while the pool is still
  // inactive.
  for (int i = 0; i < kDamageTexts; ++i) {
    engine::Text* label = Text("DamageText" + std::to_string(i), *texts, {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 70.f}, 44);
    auto* item = label->gameObject().AddComponent<UIDamageText>();
    item->text = label;
    item->rectTransform = &label->rectTransform();
  }
  texts->gameObject().SetActive(true);
}

namespace {

// Builds the level bar, the token counter and the boss bar, and connects each component to its
// parts. The boss bar is the one stored in the HUD here.
void BuildBars(engine::Transform& hudRoot, UIHUD& hud) {
  engine::RectTransform* xp = Element("XPBar", hudRoot, {0.5f, 1.f}, {0.f, -70.f}, {700.f, 60.f});
  auto* xpBar = xp->gameObject().AddComponent<UIXPAndLevelBar>();
  // The level bar starts empty, unlike the life bars, which start full at 1.
  xpBar->fill = UIKit::Bar("Bar", *xp, 0.f, {0.35f, 0.75f, 1.f, 1.f});
  xpBar->levelText = Text("Level", *xp, {0.f, 0.5f}, {-80.f, 0.f}, {150.f, 60.f}, 38);

  engine::Image* coin = UIKit::Image("Tokens", hudRoot, "ui/icon_sc");
  UIKit::Place(coin->rectTransform(), {0.f, 1.f}, {70.f, -160.f}, {70.f, 70.f});
  coin->set_raycastTarget(false);
  auto* tokens = coin->gameObject().AddComponent<UITokensCollected>();
  tokens->tokensText = Text("Count", coin->transform(), {1.f, 0.5f}, {110.f, 0.f}, {180.f, 70.f}, 44);

  UILifeBar* boss = BuildLifeBar("BossLifeBar", hudRoot, {800.f, 40.f}, kEnemyBarColor);
  boss->isStatic = true;
  // Moves the bar from its parent's centre, where BuildLifeBar puts it, to the top edge.
  UIKit::Place(*boss->rectTransform, {0.5f, 1.f}, {0.f, -80.f}, {800.f, 40.f});
  boss->gameObject().SetActive(false);  // shown while a boss lives
  hud.bossLifebar = boss;
}

void BuildCrosshair(engine::Transform& hudRoot) {
  engine::RectTransform* rt = Element("Crosshair", hudRoot, {0.5f, 0.5f}, {0.f, 0.f}, {90.f, 90.f});
  // Both looks use the same sprite and colour and differ in name alone. They are in place before
  // UICrosshair is added.
  for (const char* look : {"Gun", "Machinegun"}) {
    engine::Image* image = UIKit::Image(look, *rt, "ui/arrow", {1.f, 0.3f, 0.3f, 0.9f});
    image->set_raycastTarget(false);
  }
  rt->gameObject().AddComponent<UICrosshair>();
}

// Builds the boss card, the two stage messages and the ability text. Nothing here deactivates a
// banner, so hiding and showing them is left to their components.
void BuildBanners(engine::Transform& hudRoot) {
  engine::RectTransform* card = UIKit::Panel("BossIntro", hudRoot, {0.f, 0.f, 0.f, 0.7f});
  auto* intro = card->gameObject().AddComponent<UIBossIntro>();
  intro->boss = UIKit::Image("Boss", *card);
  UIKit::Place(intro->boss->rectTransform(), {0.5f, 0.5f}, {0.f, 150.f}, {400.f, 400.f});
  intro->bossName = Text("BossName", *card, {0.5f, 0.5f}, {0.f, -200.f}, {900.f, 200.f}, 80);

  engine::RectTransform* clear = Element("StageClear", hudRoot, {0.5f, 0.5f}, {0.f, 300.f}, {900.f, 160.f});
  // The message is fixed, so the label is not handed to the component; the same goes for
  // "PERFECT!" below.
  Text("Text", *clear, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 160.f}, 90, "STAGE CLEAR");
  clear->gameObject().AddComponent<UIStageClear>();
  engine::RectTransform* perfect = Element("Perfect", hudRoot, {0.5f, 0.5f}, {0.f, 150.f}, {900.f, 120.f});
  Text("Text", *perfect, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 120.f}, 70, "PERFECT!");
  perfect->gameObject().AddComponent<UIPerfect>();

  engine::RectTransform* ability = Element("AbilityFeedback", hudRoot, {0.5f, 0.5f}, {0.f, -300.f}, {900.f, 220.f});
  auto* feedback = ability->gameObject().AddComponent<UIHUDAbilityFeedback>();
  // The two lines are 100 apart and 90 high, which leaves 10 between the name and the description.
  feedback->abilityName = Text("Name", *ability, {0.5f, 0.5f}, {0.f, 50.f}, {900.f, 90.f}, 60);
  feedback->abilityDesc = Text("Description", *ability, {0.5f, 0.5f}, {0.f, -50.f}, {900.f, 90.f}, 38);
}

}  // namespace

// Expects the joystick to be on the run canvas already. The second canvas is optional: with null,
// the life bars and damage texts are left out and the player's bar is not set here.
UIHUD* BuildRunHud(engine::Transform& runCanvas, engine::Transform* dynamicCanvas) {
  engine::RectTransform* root = engine::RectTransform::Create("HUD", &runCanvas);
  UIKit::Stretch(*root);
  root->gameObject().SetActive(false);  // wakes with its parts in place
  auto* hud = root->gameObject().AddComponent<UIHUD>();
  // The search includes inactive objects, so a joystick that is hidden at this point is still
  // found.
  hud->dpad = runCanvas.gameObject().GetComponentInChildren<InputController>(true);
  engine::Button* pause = UIKit::Button("ButtonPause", *root, "II", Sfx::None);
  UIKit::Place(pause->rectTransform(), {1.f, 1.f}, {-80.f, -80.f}, {110.f, 110.f});
  pause->onClick().AddListener([hud] { hud->OnClickPause(); });
  hud->pauseButton = pause;
  BuildBars(*root, *hud);
  BuildCrosshair(*root);
  BuildBanners(*root);
  // Runs before the root is activated, so the HUD already has the player's bar when it wakes.
  if (dynamicCanvas) BuildWorldWidgets(*dynamicCanvas, *hud);
  root->gameObject().SetActive(true);
  return hud;
}

}  // namespace game
