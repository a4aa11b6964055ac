/*
 * Hands out the tester's images in a loop: with three, successive calls give 0, 1, 2, 0.
 */
#include "game/stage/StageTester.h"

void StageTester::Awake() {
  instance_ = this;
  active = false;
}

std::shared_ptr<const StageImage> StageTester::GetNextStage() {
  if (texture.empty()) return nullptr;
  currentStage = (currentStage + 1) % static_cast<int>(texture.size());
  return texture[static_cast<std::size_t>(currentStage)];
}
