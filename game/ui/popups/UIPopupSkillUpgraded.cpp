/*
 * Fills the popup from the skill item selected on the skills screen. Icon, name and level text are
 * copied from that item, while the values are looked up in the title data. The item must already
 * hold its new level when the popup is enabled: at level 4, the stats of levels 3 and 4 are shown
 * as before and after.
 */
#include "game/ui/popups/UIPopupSkillUpgraded.h"

#include "engine/core/Debug.h"
#include "game/data/TitleData.h"
#include "game/ui/menu/UIScreenSkills.h"

namespace {

void Copy(const engine::Ref<engine::Text>& to, const engine::Ref<engine::Text>& from) {
  if (to && from) to->set_text(from->text());
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->set_text(text);
}

}  // namespace

void UIPopupSkillUpgraded::OnEnable() {
  const UIScreenSkills* screen = UIScreenSkills::Instance();
  const UISkillItem* skill = screen ? screen->SelectedSkillItem() : nullptr;
  if (!skill) {
    engine::Debug::Log("could not find selected skill");
    return;
  }
  if (itemIcon && skill->itemIcon) itemIcon->set_sprite(skill->itemIcon->sprite());
  Copy(itemName, skill->itemName);
  Copy(itemLvl, skill->itemLvl);
  const SkillType type = skill->itemType;
  const int level = skill->SkillLvl();
  const auto& data = TitleData::skillsData;
  Write(itemDesc, screen->Describe(type, data.GetSkillStat(type, level)));
  Write(itemPrevValue, screen->Decorate(type, data.GetSkillStat(type, level - 1)));
  Write(itemNewValue, screen->Decorate(type, data.GetSkillStat(type, level)));
}
