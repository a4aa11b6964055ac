#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The run's token counter (its SC), a plain integer. While it lives it is the run's
// tokensCollected hook.
class UITokensCollected : public engine::Behaviour {
 public:
  static UITokensCollected* Instance() { return instance_.get(); }

  engine::Ref<engine::Text> tokensText;

  int tokensCollected() const { return _tokensCollected; }
  void set_tokensCollected(int value);
  // Sets the active flag when it differs.
  void Toggle(bool active);

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UITokensCollected> instance_;
  int _tokensCollected = 0;
};
