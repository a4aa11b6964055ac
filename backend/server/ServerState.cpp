/*
 * Reads the time in milliseconds from the clock set in the options, or else from the system clock.
 */
#include "backend/server/ServerState.h"

#include <chrono>

namespace backend::server {

std::int64_t ServerState::Now() const {
  if (options.clock) return options.clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace backend::server
