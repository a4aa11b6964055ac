#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A widget that calls its onClick listeners when a finger presses and releases on it, while it
// is active, enabled and interactable. Listeners run in the button's scope: a task they start is
// bound to the button's life. A listener that throws is logged and the later ones still run.
class Button : public Selectable, public IPointerClickHandler {
 public:
  using ButtonClickedEvent = UIEvent<>;

  ButtonClickedEvent& onClick() { return onClick_; }
  const ButtonClickedEvent& onClick() const { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  ButtonClickedEvent onClick_{"a Button.onClick listener"};
};

}  // namespace engine
