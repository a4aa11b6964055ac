#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// The player level-up card of the results: the level reached and its currency reward, shown for
// `duration` seconds of real time.
class UIPlayerLevelup : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> currencyText;
  float duration = 5.f;

  // `level` is the zero-based level reached.
  void Show(int level);

 private:
  engine::Routine HideLater();
};
