#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Base of the widgets a finger operates. It is interactable when its own flag is set and every
// canvas group above lets interaction through; it tracks whether a finger holds it down.
class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool value) { interactable_ = value; }
  // The graphic that shows the widget's state (by default the one on the same object).
  Graphic* targetGraphic() const;
  void set_targetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

  bool IsInteractable() const;
  // A finger pressed it and has not lifted (or dragged away) yet.
  bool isPressed() const { return pressed_ && IsActive() && IsInteractable(); }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnDisable() override { pressed_ = false; }

 protected:
  Selectable() = default;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> targetGraphic_;
};

}  // namespace engine
