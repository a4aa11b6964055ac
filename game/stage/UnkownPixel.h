#pragma once

#include "game/foundation/PoolItem.h"

// The marker shown on a stage tile whose pixel colour nothing claims.
class UnkownPixel : public PoolItem {};
