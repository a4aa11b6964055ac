#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/stage/StageImage.h"

class AbilityData;

// A scene component for trying stage images: while active, every stage takes its next image.
class StageTester : public engine::Behaviour {
 public:
  bool active = false;
  std::vector<std::shared_ptr<const StageImage>> texture;
  int level = 0;  // the difficulty level the run uses while active
  int playerHp = 600;
  int playerDamage = 150;
  std::vector<std::shared_ptr<AbilityData>> abilities;
  int currentStage = -1;

  // The scene's tester, or null.
  static StageTester* Instance() { return instance_.get(); }

  // Sets Instance; `active` starts false.
  void Awake() override;

  // The next image in turn (the first call gives image 0); null when there are none.
  std::shared_ptr<const StageImage> GetNextStage();

 private:
  static inline engine::Ref<StageTester> instance_;
};
