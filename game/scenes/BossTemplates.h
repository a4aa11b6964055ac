#pragma once

class BossLayout;

namespace game {

// The templates of the four boss kinds, named by their data's "prefab": "_Enemy_Mecha",
// "_Enemy_BallMecha", "_Enemy_Bomber" and "_Enemy_Splitter".
void RegisterBossTemplates(const BossLayout& layout);

}  // namespace game
