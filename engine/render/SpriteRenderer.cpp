/*
 * Describes a sprite as a draw record and a world-space box. The box comes from LocalBounds in
 * both bounds and CollectDraws, and each tests for a sprite first because LocalBounds dereferences
 * it.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawRecords.h"

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
  const float ppu = sprite_->pixelsPerUnit();
  const Vector2 size = sprite_->rect().size() / ppu;
  // With the pivot at the origin, the low corner is minus the pivot. A 200x100 rect at 100 pixels
  // per unit with a centred pivot spans (-1, -0.5) to (1, 0.5).
  const Vector2 low = -sprite_->pivot() / ppu;
  Bounds local;
  local.SetMinMax(Vector3(low), Vector3(low + size));
  return local;
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return Renderer::bounds();
  return DrawRecords::WorldBounds(LocalBounds(), transform().localToWorldMatrix());
}

void SpriteRenderer::CollectDraws(FrameDrawList& frame) const {
  if (!sprite_) return;
  SpriteDraw draw;
  draw.objectName = gameObject().name();
  draw.layer = gameObject().layer();
  draw.sortingOrder = sortingOrder();
  draw.sprite = sprite_;
  draw.material = sharedMaterial();
  draw.color = color_;
  draw.flipX = flipX_;
  draw.flipY = flipY_;
  draw.localToWorld = transform().localToWorldMatrix();
  draw.worldBounds = DrawRecords::WorldBounds(LocalBounds(), draw.localToWorld);
  frame.sprites.push_back(std::move(draw));
}

}  // namespace engine
