/*
 * Passes TimeScale an absolute factor, so starting twice passes 0.2 again.
 */
#include "game/actors/SlowMotion.h"

#include "game/foundation/TimeScale.h"

void SlowMotion::StartSlowMotion() { TimeScale::SetRunFactor(kSlowFactor); }
void SlowMotion::EndSlowMotion() { TimeScale::SetRunFactor(1.f); }
