/*
 * Turns the distance moved since the previous frame into a texture offset and writes it to two
 * textures, which keeps them aligned. The position and offset are tracked even when there is no
 * renderer.
 */
#include "game/foundation/Roll_Tank_Tracks.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

void Roll_Tank_Tracks::Start() {
  renderer_ = GetComponent<engine::Renderer>();
  if (!renderer_) engine::Debug::LogError("Roll_Tank_Tracks on '" + name() + "' has no Renderer to roll");
}

void Roll_Tank_Tracks::Update() {
  const engine::Vector3 position = transform().position();
  const float distance = engine::Vector3::Distance(lastPosition_, position);
  lastPosition_ = position;
  // Keeps the offset small so that it does not lose float precision over a long drive. The
  // remainder is kept: 9.9 plus 0.3 becomes 0.2.
  offset_ = std::fmod(offset_ + distance * scrollSpeed * engine::Time::deltaTime, 10.f);
  if (!renderer_) return;
  if (auto material = renderer_->material()) {
    material->SetTextureOffset("_MainTex", {0.f, offset_});
    material->SetTextureOffset("_BumpMap", {0.f, offset_});
  }
}
