#pragma once

#include "engine/core/Template.h"
#include "game/foundation/PoolBase.h"

// The pool of one drop kind. Unlike the other fixed pools it never takes back a drop that is
// still out: with every item out it grows by one from its template (logged, so the size can be
// raised), or, without a template, refuses with an error.
class DropsPool : public PoolBase {
 public:
  engine::Template* itemTemplate = nullptr;

  PoolItem* OnShowPoolItem(engine::Vector3 pos, engine::Quaternion rot) override;

 private:
  PoolItem* Grow();
};
