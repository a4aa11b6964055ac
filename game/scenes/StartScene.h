#pragma once

namespace engine {
class Scene;
}

namespace game {

// The start scene: the persistent services (connection monitor with its blocking screens, the
// profile session, title data, catalog, an event system) and the splash with its progress bar.
void BuildStartScene(engine::Scene& scene);

// The menu scene's loader of the game scene, with its bar.
void PlaceGameSceneLoader(engine::Scene& scene);

}  // namespace game
