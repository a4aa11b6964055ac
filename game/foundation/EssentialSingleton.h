#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

// Base of a persistent service placed in the start scene. The first copy to wake registers and
// survives scene loads; a later copy destroys itself at its wake. DestroyBehaviour, the service's
// clean-up, runs for every copy that is destroyed, duplicates included.
template <class T>
class EssentialSingleton : public engine::Behaviour {
 public:
  // The registered copy; null before it wakes and after it is destroyed. Never creates one.
  static T* Instance() { return _instance.get(); }

  // A service that extends its wake calls Wake() first and stops when it gives false:
  //   void Awake() override { if (!Wake()) return; ... }
  void Awake() override { (void)Wake(); }
  void OnDestroy() override { DestroyBehaviour(); }

 protected:
  EssentialSingleton() = default;

  // Registers this copy, or destroys it when another copy is registered. False means this copy
  // is gone: the caller must return without touching its members.
  [[nodiscard]] bool Wake() {
    if (_instance && _instance.get() != this) {
      engine::DestroyImmediate(gameObject());
      return false;
    }
    _instance = static_cast<T*>(this);
    engine::DontDestroyOnLoad(gameObject());
    return true;
  }

  virtual void DestroyBehaviour() = 0;

  static inline engine::Ref<T> _instance;
};
