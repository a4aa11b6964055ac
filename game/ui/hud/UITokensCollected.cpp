/*
 * Links the run's token count to a label through a RunHooks callback, which OnDestroy releases
 * again along with the shared instance.
 */
#include "game/ui/hud/UITokensCollected.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/actors/RunHooks.h"

void UITokensCollected::Awake() {
  instance_ = this;
  set_tokensCollected(0);
  RunHooks::tokensCollected = [](int value) {
    if (UITokensCollected* counter = Instance()) counter->set_tokensCollected(value);
  };
}

void UITokensCollected::OnDestroy() {
  // Another counter may have taken over the instance and hook since, and both must survive this
  // one's destruction.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::tokensCollected = nullptr;
}

void UITokensCollected::set_tokensCollected(int value) {
  _tokensCollected = value;
  if (tokensText) tokensText->set_text(std::to_string(value));
}

void UITokensCollected::Toggle(bool active) {
  if (gameObject().activeSelf() != active) gameObject().SetActive(active);
}
