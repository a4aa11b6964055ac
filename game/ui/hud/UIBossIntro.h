#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The boss intro card: it holds the run paused from Show until Hide. The card plays on real time
// (`duration` seconds) and then hides itself, so it ends while the run stands still. While it
// lives it is the run's bossIntro hook.
class UIBossIntro : public engine::Behaviour {
 public:
  static constexpr const char* kHold = "UIBossIntro";
  static UIBossIntro* Instance() { return instance_.get(); }

  engine::Ref<engine::Image> boss;
  engine::Ref<engine::Text> bossName;
  float duration = 2.5f;

  // Pauses the run and (re)starts the card with the first living enemy's picture and name.
  void Show();
  // Lets the run go on and hides the card.
  void Hide();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine Play();

  static inline engine::Ref<UIBossIntro> instance_;
};
