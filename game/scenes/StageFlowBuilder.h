#pragma once

namespace engine {
class GameObject;
}
class StageManager;
class StagePoolsLayout;

namespace game {

// The laser gate on an item of the gate pool: the trigger, the blocker that stops the mech and
// sounds the gate's impact for bullets, two pillars with their laser bases and number labels, and
// the rays between them.
void BuildGate(engine::GameObject* go, const StagePoolsLayout& layout);

// The run scene's stage flow: the stage images with their scene settings, the wall, water and
// mountain mesh pools, the unknown-pixel markers, the tutorial's texts, the side walls of narrow
// stages (moving with `environment`) and the stage manager that holds them.
StageManager* BuildStageFlow(const StagePoolsLayout& layout, engine::GameObject* environment);

}  // namespace game
