#pragma once

namespace engine {
class Scene;
}

namespace game {

// Templates of the side-view kit's demonstration scene.
inline constexpr const char* kSideKitBullet = "SideKit/Bullet";
inline constexpr const char* kSideKitCartridge = "SideKit/Cartridge";

// The side-view character kit in a small scene of stand-in shapes: ground, a low ceiling to bump
// into, the character with its six aim points and bullet pool, a cartridge gun and an explosion
// played again and again. The run never loads it.
void BuildSideKitScene(engine::Scene& scene);

}  // namespace game
