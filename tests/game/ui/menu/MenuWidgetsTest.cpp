/*
 * Builds single menu components by hand on an empty canvas, without loading the menu scene, and
 * checks what each one shows. Where a component reads its fields on activation, the test switches
 * the object off, adds the component, fills in the fields and switches the object on again;
 * activating earlier would run it with unset fields. The inputs are the static profile, the colour
 * table and the element's size, and the results are read back from the objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "game/data/AssetManager.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/SuperDuperTexture.h"
#include "game/ui/menu/UIColor.h"
#include "game/ui/menu/UIHC.h"
#include "game/ui/menu/UITutorialCTA.h"
#include "game/ui/menu/UIWidthLimit.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

class MenuWidgetsTest : public gameuitest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    canvas = UIKit::Canvas("Canvas");
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(MenuWidgetsTest, CrateMarkersShowOnlyForPlayersWithoutItemsHoldingThatCratesKeys) {
  struct Case {
    const char* name;
    CTAType type;
    int items, golden, silver, skillLevels;
    bool shown;
  };
  const Case cases[] = {
      {"an item, golden keys", CTAType::golden_crate, 1, 3, 0, 0, false},
      {"no item, a golden key", CTAType::golden_crate, 0, 1, 0, 0, true},
      {"no item, only silver keys", CTAType::golden_crate, 0, 0, 2, 0, false},
      {"no item, a silver key", CTAType::silver_crate, 0, 0, 1, 0, true},
      {"no skill bought", CTAType::upgrade, 0, 0, 0, 0, true},
      {"a skill level bought", CTAType::upgrade, 0, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile::items.resize(c.items);
    PlayerProfile::goldenKey = c.golden;
    PlayerProfile::silverKey = c.silver;
    // Levels are stored from 0, with -1 for a skill not learned, so skillLevels 0 gives {-1, -1}
    // and 1 gives {0, -1}: the first skill at its first level.
    PlayerProfile::skills = {c.skillLevels - 1, -1};
    engine::Button* button = UIKit::Button("Crate", canvas->transform(), "OPEN");
    engine::Image* marker = UIKit::Image("Marker", button->transform(), "ui/badge");
    button->gameObject().SetActive(false);
    auto* cta = button->gameObject().AddComponent<UITutorialCTA>();
    cta->type = c.type;
    cta->relatedBtn = button;
    cta->container = &marker->gameObject();
    button->gameObject().SetActive(true);
    EXPECT_EQ(marker->gameObject().activeSelf(), c.shown);
    // The next case makes a button of the same name on the same canvas, so this one is removed at
    // once.
    engine::DestroyImmediate(&button->gameObject());
  }
}

TEST_F(MenuWidgetsTest, AMarkerClickedOnceStaysHidden) {
  PlayerProfile::items.clear();
  PlayerProfile::goldenKey = 1;
  engine::Button* button = UIKit::Button("Crate", canvas->transform(), "OPEN");
  UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 100.f});
  engine::Image* marker = UIKit::Image("Marker", button->transform(), "ui/badge");
  // The marker is a child image of the button, so it is taken out of hit testing and the click
  // reaches the button itself.
  marker->set_raycastTarget(false);
  button->gameObject().SetActive(false);
  auto* cta = button->gameObject().AddComponent<UITutorialCTA>();
  cta->type = CTAType::golden_crate;
  cta->relatedBtn = button;
  cta->container = &marker->gameObject();
  button->gameObject().SetActive(true);
  ASSERT_TRUE(marker->gameObject().activeSelf());
  ui.Step();
  ui.Click("Canvas/Crate");
  EXPECT_FALSE(marker->gameObject().activeSelf());
  // The profile still holds a golden key and no items, which showed the marker at first.
  // Activating again must not bring it back, so the click outweighs the profile.
  button->gameObject().SetActive(false);
  button->gameObject().SetActive(true);
  EXPECT_FALSE(marker->gameObject().activeSelf());
}

TEST_F(MenuWidgetsTest, AWideElementIsCentredAtItsMaximumWidth) {
  for (float width : {400.f, 510.f, 900.f}) {
    SCOPED_TRACE(width);
    engine::RectTransform* rt = engine::RectTransform::Create("Row", &canvas->transform());
    UIKit::Stretch(*rt);
    // On the 1080 wide reference screen a row of 900 has insets of 90 and is cut to 510, while a
    // row of 400 has insets of 340 and keeps its width.
    const float inset = (UIKit::kReferenceWidth - width) / 2.f;  // stretched, centred
    rt->set_offsetMin({inset, 600.f});
    rt->set_offsetMax({-inset, -600.f});
    rt->gameObject().AddComponent<UIWidthLimit>();
    ui.Step();
    EXPECT_FLOAT_EQ(rt->rect().width, std::min(width, 510.f));
    // The limit acts on the width alone: 1920 less 600 at the top and at the bottom leaves 720.
    EXPECT_FLOAT_EQ(rt->rect().height, 720.f);
    if (width > 510.f) {
      EXPECT_FLOAT_EQ(engine::UITestHarness::ScreenCentre(rt->gameObject()).x, UIKit::kReferenceWidth / 2.f);
    }
    engine::DestroyImmediate(&rt->gameObject());
  }
}

TEST_F(MenuWidgetsTest, ColourRolesComeFromTheColourTableAndUnknownRolesAreWhite) {
  const ColorsData& table = *AssetManager::Instance()->colors;
  const std::pair<ColorType, engine::Color> roles[] = {
      {ColorType::IconHC, table.iconHC},       {ColorType::IconSC, table.iconSC},     {ColorType::IconEnergy, table.iconEnergy},
      {ColorType::IconLvl, table.iconLvl},     {ColorType::ButtonBuy, table.btnBuy},  {ColorType::ButtonClose, table.btnClose},
      {ColorType::ButtonEquip, table.btnEquip}};
  // The image starts black, so white for an unknown role must have been set by the component and
  // is not a leftover.
  auto tinted = [&](ColorType type) {
    engine::Image* image = UIKit::Image("Tinted", canvas->transform(), {}, {0.f, 0.f, 0.f, 1.f});
    image->gameObject().SetActive(false);
    image->gameObject().AddComponent<UIColor>()->colorType = type;
    image->gameObject().SetActive(true);
    return image->color();
  };
  for (const auto& [type, colour] : roles) EXPECT_EQ(tinted(type), colour) << EnumText::Name(type);
  engine::LogCapture log;
  EXPECT_EQ(tinted(ColorType::None), engine::Color::white());
  EXPECT_TRUE(log.Contains("invalid colorType None", engine::LogLevel::Error));
  // A value without a name is treated like None, but the log gives its number.
  EXPECT_EQ(tinted(static_cast<ColorType>(150)), engine::Color::white());
  EXPECT_TRUE(log.Contains("invalid colorType 150", engine::LogLevel::Error));
}

TEST_F(MenuWidgetsTest, TheHardCurrencyLabelIsAPlainNumber) {
  PlayerProfile::hc = 12345;
  engine::Text* label = UIKit::Label("HC", canvas->transform(), "");
  label->gameObject().SetActive(false);
  auto* hc = label->gameObject().AddComponent<UIHC>();
  hc->hcText = label;
  label->gameObject().SetActive(true);
  EXPECT_EQ(label->text(), "12345");
  PlayerProfile::hc = 7;
  hc->Reload();
  EXPECT_EQ(label->text(), "7");
}

TEST_F(MenuWidgetsTest, ThePreviewTextureTakesTheImagesSizeOnScreenAndAZeroSizeMakesNone) {
  for (engine::Vector2 size : {engine::Vector2{300.f, 200.f}, engine::Vector2{0.f, 200.f}}) {
    SCOPED_TRACE(size.x);
    engine::RectTransform* root = engine::RectTransform::Create("Preview", &canvas->transform());
    UIKit::Place(*root, {0.5f, 0.5f}, {0.f, 0.f}, size);
    // The texture follows the scaled size: 300 x 0.5 = 150 wide and 200 x 2 = 400 high. With a
    // width of 0 the product is 0 and no texture is made.
    root->set_localScale({0.5f, 2.f, 1.f});
    root->gameObject().SetActive(false);
    auto* raw = root->gameObject().AddComponent<engine::RawImage>();
    engine::GameObject* cameras = engine::GameObject::Create("Cameras", root);
    engine::GameObject* eye = engine::GameObject::Create("Eye", &cameras->transform());
    auto* camera = eye->AddComponent<engine::Camera>();
    // The camera's own object is off, yet the camera must still be found and given the texture.
    eye->SetActive(false);
    auto* preview = root->gameObject().AddComponent<SuperDuperTexture>();
    preview->rawImg = raw;
    preview->cameraContainer = cameras;
    cameras->SetActive(false);
    root->gameObject().SetActive(true);
    EXPECT_TRUE(cameras->activeSelf());
    // The warning for a zero size comes in the frames stepped next, after activation, so the
    // capture starts here.
    engine::LogCapture log;
    ui.Step(2);
    if (size.x > 0.f) {
      ASSERT_NE(preview->texture(), nullptr);
      EXPECT_EQ(preview->texture()->width(), 150);
      EXPECT_EQ(preview->texture()->height(), 400);
      EXPECT_EQ(preview->texture()->depth(), 24);
      EXPECT_EQ(camera->targetTexture(), preview->texture());
      EXPECT_EQ(raw->texture(), preview->texture());
    } else {
      EXPECT_EQ(preview->texture(), nullptr);
      EXPECT_EQ(camera->targetTexture(), nullptr);
      EXPECT_TRUE(log.Contains("no preview texture made", engine::LogLevel::Warning));
    }
    // Only the component is disabled, not its object, and that alone must switch the cameras off,
    // with or without a texture.
    preview->set_enabled(false);
    EXPECT_FALSE(cameras->activeSelf());
    engine::DestroyImmediate(&root->gameObject());
  }
}

}  // namespace
