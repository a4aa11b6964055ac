#pragma once

#include "engine/core/Behaviour.h"

// The base of the items of a fixed UI pool (life bars, damage texts).
class UIPoolItem : public engine::Behaviour {};
