#pragma once

class StagePoolsLayout;

namespace game {

// The templates of the seven hazard kinds (named by their data's "prefab") and of the four drop
// kinds ("_Drop_xp", "_Drop_blueprint", "_Drop_item", "_Drop_heart").
void RegisterHazardTemplates(const StagePoolsLayout& layout);

// The run scene's stage pieces: the static obstacle pools, the ground rings, the hazard pools,
// the drop manager with its pools and the abilities manager.
void BuildStagePools(const StagePoolsLayout& layout);

}  // namespace game
