#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "game/data/Enums.h"

class UILootItem;
class UIPopupTimeReward;
class UIScreenMaps;
class UIScreenStageRewards;

namespace game {

// The maps screen's content under its screen root: chapter title, map, top and reach stages, the
// Play button with its energy cost, the chapter rewards and timed reward buttons.
void BuildMapsScreen(UIScreenMaps& screen);
// The stage rewards screen's content: the three stage markers, the reward tiles (HC, energy,
// golden and silver keys), the claim button, its call to action and the back button.
void BuildStageRewardsScreen(UIScreenStageRewards& screen);
// The timed reward popup's content inside its frame's window: the playtime, the SC per minute,
// the SC and four blueprint tiles and the collect button.
void BuildTimeRewardPopup(UIPopupTimeReward& popup);
// A reward tile of `type` under `parent`: hexagon, icon and amount.
UILootItem* BuildLootItem(engine::Transform& parent, LootType type);
// A centred row `name` of reward tiles of `size`, one per type, at `position` from the parent's centre.
std::vector<engine::Ref<UILootItem>> LootRow(const std::string& name, engine::Transform& parent,
                                             engine::Vector2 position, std::initializer_list<LootType> types,
                                             float size);

}  // namespace game
