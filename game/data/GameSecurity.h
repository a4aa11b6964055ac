#pragma once

#include <cstdint>
#include <string>

#include "game/foundation/utils/RandomNumberGenerator.h"
#include "game/online/json/WireRecords.h"

// The security block of the run in progress: the server's start time and key (inputs of the
// "gameOver" request hash), the hash's iteration count, the revives allowed, and the seeded
// generator from which the run draws its stage images.
class GameSecurity {
 public:
  explicit GameSecurity(const Ferrovane::Json::GameSecurity& data);

  std::int64_t time = 0;
  int revives = 0;
  std::string key;
  int iterations = 0;
  Ferrovane::Utils::RandomNumberGenerator random;
};
