/*
 * Ties an effect to its enabling: OnEnable plays it and schedules the hide, OnDisable cancels
 * that.
 */
#include "game/actors/VfxPoolItem.h"

void VfxPoolItem::Awake() {
  if (!particles) particles = GetComponentInChildren<engine::ParticleSystem>(true);
  RegisterMethod("Hide", [this] { set_active(false); });
}

void VfxPoolItem::OnEnable() {
  if (particles) particles->Play();
  Invoke("Hide", lifetime);
}

// A Hide still pending would cut short the item's next showing.
void VfxPoolItem::OnDisable() { CancelInvoke(); }
