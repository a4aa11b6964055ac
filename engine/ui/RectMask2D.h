#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips its children, for drawing and for touches, to its own rectangle (no graphic needed).
class RectMask2D : public UIBehaviour {};

}  // namespace engine
