#pragma once

#include "engine/core/Behaviour.h"

// Base of every pooled object. Pooled objects are never destroyed: hiding one (clearing its
// active flag) returns it to its pool, showing it takes it out again.
class PoolItem : public engine::Behaviour {
 public:
  // The object's own active flag, whatever its parents.
  bool active() const;
  // Changes the flag only when it differs, so show and hide callbacks run once per real change.
  void set_active(bool value);
};
