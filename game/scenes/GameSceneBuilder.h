#pragma once

namespace engine {
class Scene;
class Transform;
}  // namespace engine
class BallisticManager;
class Game;
class RunLayout;

namespace game {

// Builds the run scene "game" as its editor layout holds it: the run session, the camera rig,
// the run canvas with the joystick and an event system, the bullet pools, the effect pools, the
// spent cases and the environment with its floor.
void BuildGameScene(engine::Scene& scene);

// The run's contact layers: no contacts for the mech's bullets, none between enemy bullets.
void ConfigureRunPhysics();

// The pieces, for the scene builder and for tests and benchmarks that need part of a run scene.
Game* BuildRunSession();
void BuildCameraRig(const RunLayout& layout);
void BuildRunCanvas(const RunLayout& layout);
BallisticManager* BuildBallistics(const RunLayout& layout);
void BuildEffects(const RunLayout& layout);
void BuildEnvironment(const RunLayout& layout);

}  // namespace game
