#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// A stage marker of the stage rewards screen: the stage number and its chapter.
class UIStageInfo : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> stage;
  engine::Ref<engine::Text> chapter;

  // `chapterIndex` is zero-based; the label shows "CHAPTER" and the one-based number.
  void Setup(int chapterIndex, int stageNumber);
};
