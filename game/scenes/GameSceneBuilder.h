#pragma once

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine
class BallisticManager;
class EnemiesManager;
class Game;
class Player;
class RunLayout;

namespace game {

// Builds the run scene "game" as its editor layout holds it: the run session with the mech, the
// enemies manager, the camera rig, the run canvas with the joystick and an event system, the
// bullet pools, the effect pools, the spent cases and the environment with its floor.
void BuildGameScene(engine::Scene& scene);

// The run's contact layers: no contacts for the mech's bullets, none between enemy bullets.
void ConfigureRunPhysics();

// The pieces, for the scene builder and for tests and benchmarks that need part of a run scene.
// The mech's effect templates.
inline constexpr const char* kHealthVfx = "_VfxHealth";
inline constexpr const char* kShieldVfx = "_VfxShield";
inline constexpr const char* kFreezeVfx = "_VfxFreeze";
void RegisterMechTemplates(const RunLayout& layout);
// The mech: controller, capsule and bullet trigger on the "Player" object, the animated stand-in
// model with its fist and weapon (muzzle and case point), the ring and the joystick pointer.
Player* BuildMech(const RunLayout& layout);
EnemiesManager* BuildEnemiesManager();
Game* BuildRunSession();
void BuildCameraRig(const RunLayout& layout);
// The run canvas with the joystick; returns the canvas.
engine::RectTransform* BuildRunCanvas(const RunLayout& layout);
BallisticManager* BuildBallistics(const RunLayout& layout);
void BuildEffects(const RunLayout& layout);
engine::GameObject* BuildEnvironment(const RunLayout& layout);

}  // namespace game
