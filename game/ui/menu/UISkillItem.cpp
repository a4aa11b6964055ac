/*
 * Shows one skill's icon state and opens a tooltip for it. Setup reads the level from the profile,
 * and set_SkillLvl turns it into the locked overlay or the name and level labels. The cached
 * _skillLvl then decides whether a tap is answered and which value the tooltip describes.
 */
#include "game/ui/menu/UISkillItem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/render/Screen.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundFxManager.h"
#include "game/ui/menu/UIScreenSkills.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

constexpr float kTooltipDrop = 70.f;
constexpr float kTooltipSeconds = 3.f;

void Show(const engine::Ref<engine::Text>& label, bool on) {
  if (label) label->gameObject().SetActive(on);
}

}  // namespace

std::string UISkillItem::DisplayName(SkillType type) {
  std::string name = EnumText::Name(type);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
    // Turns an enumerator's name into a label: "Max_Health" would become "MAX HEALTH".
    return c == '_' ? ' ' : static_cast<char>(std::toupper(c));
  });
  return name;
}

void UISkillItem::Setup() {
  // Must come first, because the line below reads the _skillLvl that it stores.
  set_SkillLvl(PlayerProfile::GetSkillLevel(itemType));
  if (itemName) itemName->set_text(_skillLvl < 0 ? "Locked" : DisplayName(itemType));
}

// A negative level means locked. Levels count from 0, so level 2 reads "Lv.3" until the skill's
// maximum replaces the number.
void UISkillItem::set_SkillLvl(int value) {
  _skillLvl = value;
  if (locked) locked->SetActive(value < 0);
  Show(itemName, value >= 0);
  Show(itemLvl, value >= 0);
  if (itemLvl) {
    const bool last = value >= TitleData::skillsData.GetSkillMaxLevel(itemType);
    itemLvl->set_text(last ? "MAX Lv." : "Lv." + std::to_string(value + 1));
  }
}

void UISkillItem::OnClickButton() {
  if (itemType == SkillType::None || _skillLvl < 0) {
    engine::Debug::Log(gameObject().name() + " SkillType cannot be 'None'");
    return;
  }
  if (auto* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::UIButtonGeneric);
  const engine::Vector3 at = transform().position();
  const float width = static_cast<float>(engine::Screen::width());
  // Picks the pivot by screen third or so: on a width of 1000, an icon at 800 takes right, one at
  // 200 left, and anything from 300 to 700 center.
  const Pivot x = at.x > 0.7f * width ? Pivot::right : at.x < 0.3f * width ? Pivot::left : Pivot::center;
  const UIScreenSkills* screen = UIScreenSkills::Instance();
  const int value = TitleData::skillsData.GetSkillStat(itemType, _skillLvl);
  // Without the skills screen, which holds the texts, the tooltip still opens with its title but
  // no description.
  const std::string text = "\n" + (screen ? screen->Describe(itemType, value) : std::string());
  if (auto* popups = UIPopupManagerMain::Instance()) {
    popups->ShowPopupMini(text, at - engine::Vector3{0.f, kTooltipDrop, 0.f}, kTooltipSeconds, x, Pivot::up, true,
                          DisplayName(itemType), true, false, false);
  }
}
