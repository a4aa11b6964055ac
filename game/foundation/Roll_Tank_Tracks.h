#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

// Rolls a tank track's textures ("_MainTex" and "_BumpMap") along their v axis by the distance
// its object moved each frame. The last position starts at the world origin.
class Roll_Tank_Tracks : public engine::Behaviour {
 public:
  float scrollSpeed = 18.f;

  float offset() const { return offset_; }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Renderer> renderer_;
  engine::Vector3 lastPosition_ = engine::Vector3::zero();
  float offset_ = 0.f;
};
