#pragma once

#include "game/actors/Bullet.h"

// A falling nuke: it also explodes on any trigger contact, and shakes the current camera.
class BulletNuke : public Bullet {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
