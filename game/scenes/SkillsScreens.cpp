/*
 * Fills the skills screen and the window of the skill-upgraded popup with widgets, and stores
 * pointers to them in the fields of the two classes. The screen gets its texts from a resource,
 * then a grid of skill buttons, a hidden marker and the upgrade controls at the bottom. Taps go to
 * the skill item or to the screen; the code here holds no state of its own.
 */
#include "game/scenes/SkillsScreens.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/foundation/EnumText.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/SkillTexts.h"
#include "game/ui/menu/UIScreenSkills.h"
#include "game/ui/popups/UIPopupSkillUpgraded.h"

namespace game {

namespace {

// The loop casts 0 to 8 straight to SkillType, so the enum's first nine values must be the skills
// to show, in grid order.
constexpr int kSkillCount = 9;
constexpr int kColumns = 3;

engine::Text* Placed(const std::string& name, engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 at,
                     engine::Vector2 size, int fontSize) {
  engine::Text* label = UIKit::Label(name, parent, "", fontSize);
  UIKit::Place(label->rectTransform(), anchor, at, size);
  label->set_raycastTarget(false);
  return label;
}

std::string IconOf(SkillType type) {
  std::string name = EnumText::Name(type);
  // Taking the character as unsigned char matters, because tolower is undefined for negative
  // values other than EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return "skills/" + name;
}

UISkillItem* AddSkill(engine::Transform& parent, SkillType type, int index) {
  // Columns are centred on the screen and rows go down from its top edge: index 5 is column 2 of
  // row 1, at x = 300 and y = -600.
  const float x = -300.f + 300.f * static_cast<float>(index % kColumns);
  const float y = -300.f - 300.f * static_cast<float>(index / kColumns);
  engine::Button* button = UIKit::Button("Skill" + EnumText::Name(type), parent, {}, Sfx::None, "ui/panel");
  UIKit::Place(button->rectTransform(), {0.5f, 1.f}, {x, y}, {260.f, 260.f});
  auto* skill = button->gameObject().AddComponent<UISkillItem>();
  skill->itemType = type;
  skill->itemIcon = UIKit::Image("Icon", button->transform(), IconOf(type));
  UIKit::Place(skill->itemIcon->rectTransform(), {0.5f, 0.5f}, {0.f, 25.f}, {140.f, 140.f});
  skill->itemIcon->set_raycastTarget(false);
  skill->itemName = Placed("Name", button->transform(), {0.5f, 0.f}, {0.f, 55.f}, {250.f, 40.f}, 26);
  skill->itemLvl = Placed("Level", button->transform(), {0.5f, 0.f}, {0.f, 20.f}, {250.f, 36.f}, 26);
  engine::Image* shade = UIKit::Image("Locked", button->transform(), {}, {0.f, 0.f, 0.f, 0.55f});
  UIKit::Stretch(shade->rectTransform());
  // The shade covers the whole button, so it must let taps through for a locked skill still to
  // reach OnClickButton.
  shade->set_raycastTarget(false);
  engine::Image* lock = UIKit::Image("Lock", shade->transform(), "ui/lock");
  UIKit::Place(lock->rectTransform(), {0.5f, 0.5f}, {0.f, 25.f}, {90.f, 90.f});
  lock->set_raycastTarget(false);
  Placed("Text", shade->transform(), {0.5f, 0.f}, {0.f, 40.f}, {250.f, 40.f}, 28)->set_text("Locked");
  // The lock and its text are children of the shade, so switching this one object shows or hides
  // all three.
  skill->locked = &shade->gameObject();
  button->onClick().AddListener([skill] { skill->OnClickButton(); });
  return skill;
}

void ReadTexts(UIScreenSkills& screen) {
  const SkillTexts* texts = engine::Resources::Load<SkillTexts>("SkillTexts");
  // A missing resource is not fatal: the error is logged, the text fields stay as they were and
  // the rest of the screen is still built.
  if (!texts) {
    engine::Debug::LogError("BuildSkillsScreen: \"SkillTexts\" does not load; the skills show no descriptions");
    return;
  }
  screen.skillsDesc = texts->descriptions;
  screen.skillsDescDecorators = texts->decorators;
}

}  // namespace

void BuildSkillsScreen(UIScreenSkills& screen) {
  engine::Transform& root = screen.transform();
  ReadTexts(screen);
  for (int i = 0; i < kSkillCount; ++i) screen.skillsList.emplace_back(AddSkill(root, static_cast<SkillType>(i), i));
  screen.skillUpgradeMarker = UIKit::Image("Marker", root, "ui/frame", {1.f, 0.85f, 0.2f, 0.6f});
  UIKit::Place(screen.skillUpgradeMarker->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {280.f, 280.f});
  screen.skillUpgradeMarker->set_raycastTarget(false);
  screen.skillUpgradeMarker->gameObject().SetActive(false);
  screen.skillUpgradeCount = Placed("UpgradeCount", root, {0.5f, 0.f}, {0.f, 420.f}, {900.f, 60.f}, 40);
  screen.reachLevelText = Placed("ReachLevel", root, {0.5f, 0.f}, {0.f, 220.f}, {900.f, 80.f}, 44);
  engine::Button* buy = UIKit::Button("ButtonBuy", root, {}, Sfx::None);
  // The button is placed at the same spot as reachLevelText, so the two overlap if both are
  // active.
  UIKit::Place(buy->rectTransform(), {0.5f, 0.f}, {0.f, 220.f}, {480.f, 140.f});
  Placed("Caption", buy->transform(), {0.5f, 1.f}, {0.f, -40.f}, {460.f, 50.f}, 36)->set_text("IMPROVE");
  screen.skillUpgradeCost = Placed("Cost", buy->transform(), {0.5f, 0.f}, {0.f, 40.f}, {460.f, 50.f}, 36);
  // The lambda keeps the screen's address, so the screen must live as long as the button, which is
  // built under it.
  buy->onClick().AddListener([target = &screen] { target->OnClickBuyUpgrade(); });
  screen.skillUpgradeButton = buy;
}

void BuildSkillUpgradedPopup(UIPopupSkillUpgraded& popup) {
  // The popup must already have its frame: the result of the search for "Window" is dereferenced
  // at once.
  engine::Transform& window = *popup.transform().Find("Window");
  popup.itemIcon = UIKit::Image("Icon", window);
  UIKit::Place(popup.itemIcon->rectTransform(), {0.5f, 0.5f}, {0.f, 230.f}, {220.f, 220.f});
  popup.itemName = Placed("Name", window, {0.5f, 0.5f}, {0.f, 70.f}, {800.f, 70.f}, 52);
  popup.itemLvl = Placed("Level", window, {0.5f, 0.5f}, {0.f, 0.f}, {800.f, 60.f}, 40);
  popup.itemDesc = Placed("Description", window, {0.5f, 0.5f}, {0.f, -100.f}, {800.f, 120.f}, 38);
  popup.itemPrevValue = Placed("PrevValue", window, {0.5f, 0.5f}, {-200.f, -250.f}, {340.f, 70.f}, 48);
  Placed("Arrow", window, {0.5f, 0.5f}, {0.f, -250.f}, {80.f, 70.f}, 48)->set_text(">");
  popup.itemNewValue = Placed("NewValue", window, {0.5f, 0.5f}, {200.f, -250.f}, {340.f, 70.f}, 48);
}

}  // namespace game
