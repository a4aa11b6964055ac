/*
 * Starts a repeating damage routine on entry and stops it on exit.
 */
#include "game/stage/Spikes.h"

#include "engine/core/RoutineWaits.h"

void Spikes::OnTriggerEnter(engine::Collider& other) {
  if (!OnPlayerLayer(other)) return;
  // Stops a running routine first, so repeated entries do not stack damage.
  StopAllRoutines();
  StartRoutine(HurtWhileInside());
}

void Spikes::OnTriggerExit(engine::Collider& other) {
  if (OnPlayerLayer(other)) StopAllRoutines();
}

// Has no end of its own and relies on StopAllRoutines.
engine::Routine Spikes::HurtWhileInside() {
  while (true) {
    HurtPlayer();
    co_await engine::WaitForSeconds{kHitInterval};
  }
}
