/*
 * An assigned renderer is kept, otherwise one is looked up; then the whole object is destroyed.
 */
#include "game/actors/HelperExplosionRadius.h"

#include "engine/core/GameObject.h"

void HelperExplosionRadius::Awake() {
  if (!_renderer) _renderer = GetComponent<engine::Renderer>();
  engine::Destroy(&gameObject());
}

void HelperExplosionRadius::DelayedHide() {
  if (_renderer) _renderer->set_enabled(false);
}
