#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/foundation/PoolBase.h"

// An effect pool of the run scene that keeps the scene's one copy in a static Instance.
template <class T>
class VfxPool : public PoolBase {
 public:
  static T* Instance() { return instance_.get(); }

  void Awake() override {
    instance_ = static_cast<T*>(this);
    PoolBase::Awake();
  }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Ref<T> instance_;
};

// Muzzle flashes, shown through OnShowPoolItem.
class VfxMuzzlePool : public VfxPool<VfxMuzzlePool> {};

// Bullet impacts.
class VfxBulletPool : public VfxPool<VfxBulletPool> {
 public:
  void ShowImpactVfx(engine::Vector3 pos, engine::Quaternion rot) { OnShowPoolItem(pos, rot); }
};

// Explosions, scaled to their blast radius, with their sound.
class VfxGrenadePool : public VfxPool<VfxGrenadePool> {
 public:
  void ShowImpactVfx(engine::Vector3 pos, engine::Quaternion rot, float radius);
};
