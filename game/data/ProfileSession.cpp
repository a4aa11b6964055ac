#include "game/data/ProfileSession.h"

#include <cmath>

#include "engine/core/Time.h"

std::int64_t ProfileSession::backendTimestamp() {
  const double elapsed = engine::Time::realtimeSinceStartup - storedAt_;
  if (!(elapsed > 0.0)) return storedTime_;
  // The nudge keeps a step of exactly 0.1 s, summed in binary, from reading as 99 ms.
  return storedTime_ + static_cast<std::int64_t>(std::floor(elapsed * 1000.0 + 1e-6));
}

void ProfileSession::set_backendTimestamp(std::int64_t serverTime) {
  storedTime_ = serverTime;
  storedAt_ = engine::Time::realtimeSinceStartup;
}

void ProfileSession::Reset() {
  storedTime_ = 0;
  storedAt_ = 0.0;
  creationTime = 0;
  playerSegments.clear();
}
