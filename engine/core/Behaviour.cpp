/*
 * Joins a component to the engine's machinery: changes of the enabled flag go to Lifecycle,
 * routines to routines_, and delayed or named calls to invokes_. Both sets belong to the behaviour
 * itself. Starting a routine needs an active object, while the delayed calls are forwarded without
 * that check.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

Behaviour::Behaviour() = default;
// Freed without being destroyed (objects left when the scenes go): off the walked lists.
Behaviour::~Behaviour() {
  if (enableNotified_) Lifecycle::Delist(*this);
}

void Behaviour::set_enabled(bool value) {
  // Setting the same value again returns here, so Lifecycle is not asked to sync for it.
  if (enabled_ == value) return;
  // Stored before Sync, so that Sync and any hook it runs see the new state.
  enabled_ = value;
  Lifecycle::Sync(*this);
}

// Needs both: an enabled behaviour under an inactive parent gives false.
bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

Coroutine Behaviour::StartRoutine(Routine routine) {
  // Tests the object and not enabled_, so a disabled behaviour on an active object can still start
  // routines.
  if (!gameObject().activeInHierarchy()) {
    Debug::LogError("Routine couldn't be started on '" + name() + "': the object is inactive");
    return {};
  }
  return routines_.Start(std::move(routine));
}

Coroutine Behaviour::StartRoutine(std::string name, Routine routine) {
  if (!gameObject().activeInHierarchy()) {
    // The parameter hides the member function name(), so the object's name needs this->.
    Debug::LogError("Routine '" + name + "' couldn't be started on '" + this->name() + "': the object is inactive");
    return {};
  }
  return routines_.Start(std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) { routines_.Stop(name); }
void Behaviour::StopRoutine(const Coroutine& routine) { routines_.Stop(routine); }
void Behaviour::StopAllRoutines() { routines_.StopAll(); }

void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
  invokes_.RegisterMethod(std::move(name), std::move(method));
}
void Behaviour::Invoke(std::string_view name, float seconds) { invokes_.Invoke(name, seconds); }
void Behaviour::InvokeRepeating(std::string_view name, float firstSeconds, float periodSeconds) {
  invokes_.InvokeRepeating(name, firstSeconds, periodSeconds);
}
bool Behaviour::CallMethod(std::string_view name) { return invokes_.CallMethod(name); }
void Behaviour::CancelInvoke() { invokes_.CancelInvoke(); }
void Behaviour::CancelInvoke(std::string_view name) { invokes_.CancelInvoke(name); }
bool Behaviour::IsInvoking(std::string_view name) const { return invokes_.IsInvoking(name); }
bool Behaviour::IsInvoking() const { return invokes_.IsInvoking(); }

}  // namespace engine
