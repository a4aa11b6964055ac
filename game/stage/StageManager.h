#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2Int.h"
#include "game/stage/Stage.h"

// The run flow through the stages of a game scene.
class StageManager : public engine::Behaviour {
 public:
  StageManager();

  // The live manager of the game scene, or null.
  static StageManager* Instance() { return instance_.get(); }

  // The window of stages, oldest first.
  std::vector<std::unique_ptr<Stage>> stages;
  // Per world row z: the x of the first column left and right of the corridor.
  std::unordered_map<int, engine::Vector2Int> stageEdges;
  // The number of the stage being played (the saved run resumes at the one before it).
  int currentStage = 0;
  // The current run is a tutorial run; true until a scene start or a return to the menu clears it.
  static inline bool isTutorial = true;

  // The first stage of the window that is being played, or null.
  Stage* ActiveStage() const;

  void Awake() override;

 private:
  static inline engine::Ref<StageManager> instance_;
};
