/*
 * Pointer events only flip a flag; the target graphic and interactability are looked up on each
 * call.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::EffectOn(gameObject()).interactable; }

// Set even when not interactable; isPressed() filters that.
void Selectable::OnPointerDown(PointerEventData&) { pressed_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

}  // namespace engine
