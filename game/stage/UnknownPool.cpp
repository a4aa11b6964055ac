/*
 * Publishes the pool before PoolBase::Awake runs, and withdraws it on destruction.
 */
#include "game/stage/UnknownPool.h"

void UnknownPool::Awake() {
  instance_ = this;
  PoolBase::Awake();
}

void UnknownPool::OnDestroy() {
  // A pool registered later stays registered.
  if (instance_.get() == this) instance_ = nullptr;
}
