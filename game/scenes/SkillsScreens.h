#pragma once

class UIPopupSkillUpgraded;
class UIScreenSkills;

namespace game {

// The skills screen's content under its screen root: the nine skill icons, the roulette marker,
// the count of upgrades, the reach-level text and the buy button with its price; its texts from
// the resource "SkillTexts".
void BuildSkillsScreen(UIScreenSkills& screen);
// The skill-upgraded popup's content inside its frame's window.
void BuildSkillUpgradedPopup(UIPopupSkillUpgraded& popup);

}  // namespace game
