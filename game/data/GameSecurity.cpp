/*
 * Copies the server's security block and seeds the run's generator.
 */
#include "game/data/GameSecurity.h"

GameSecurity::GameSecurity(const Ferrovane::Json::GameSecurity& data)
    : time(data.time), revives(data.revives), key(data.key), iterations(data.iterations), random(data.randomSeed) {}
