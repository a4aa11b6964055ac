#pragma once

#include "engine/core/Object.h"
#include "game/foundation/PoolBase.h"

// The scene pool of unknown-pixel markers (UnkownPixel items below it).
class UnknownPool : public PoolBase {
 public:
  // The scene's pool, or null.
  static UnknownPool* Instance() { return instance_.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UnknownPool> instance_;
};
