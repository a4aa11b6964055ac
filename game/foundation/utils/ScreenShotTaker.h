#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Ferrovane::Utils {

// A persistent placeholder with no per-frame work. The first copy to wake becomes the instance
// and survives scene loads; a later copy's object is destroyed.
class ScreenShotTaker : public engine::Behaviour {
 public:
  // The live instance, or null.
  static ScreenShotTaker* Instance() { return instance_.get(); }

  void Awake() override;

 private:
  static inline engine::Ref<ScreenShotTaker> instance_;
};

}  // namespace Ferrovane::Utils
