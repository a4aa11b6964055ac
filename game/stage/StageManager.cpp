#include "game/stage/StageManager.h"

StageManager::StageManager() {
  stages.reserve(3);
  stageEdges.reserve(1000);
}

Stage* StageManager::ActiveStage() const {
  for (const auto& stage : stages)
    if (stage->isActive) return stage.get();
  return nullptr;
}

void StageManager::Awake() { instance_ = this; }
