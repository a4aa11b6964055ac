/*
 * Drives the frame loop and holds its process-wide state: registered systems, reset hooks, the
 * clock, and the pause and quit flags. Step first updates the Time values, then alternates between
 * the systems of each phase and the lifecycle and scheduler passes, and ends with destruction and
 * scene changes. Run repeats Step with durations from a clock until the frame count or a quit
 * stops it. Reset returns the engine to its starting state between frames but keeps systems and
 * hooks.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct System {
  int id;
  FramePhase phase;
  int order;
  std::function<void()> run;
};

struct State {
  std::vector<std::shared_ptr<System>> systems;  // sorted by phase, order, then id
  std::vector<std::pair<int, std::function<void()>>> resetHooks;
  int nextId = 1;
  Clock* clock = nullptr;
  double realtime = 0.0;
  bool paused = false;
  bool quitting = false;
  bool quitSent = false;  // OnApplicationQuit is being or has been delivered
  bool inFrame = false;
};

// The state is never deleted, so it stays usable by code that runs during static destruction.
State& state() {
  static State* s = new State;
  return *s;
}

const char* PhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Input: return "Input";
    case FramePhase::Physics: return "Physics";
    case FramePhase::PreLateUpdate: return "PreLateUpdate";
    case FramePhase::PostUpdate: return "PostUpdate";
    case FramePhase::Render: return "Render";
  }
  return "?";
}

// Works on a copy of the matching entries, so a system may add or remove systems while it runs.
// One removed during the pass still runs in it; one added waits until the phase next runs.
void RunSystems(FramePhase phase) {
  std::vector<std::shared_ptr<System>> due;
  for (const auto& system : state().systems)
    if (system->phase == phase) due.push_back(system);
  const std::string what = std::string("a ") + PhaseName(phase) + " system";
  for (const auto& system : due) detail::CallLogged(what, system->run);
}

void AdvanceTime(float dt) {
  if (!std::isfinite(dt) || dt < 0.f) {
    Debug::LogError("Engine::Step: invalid frame duration " + std::to_string(dt) + "; using 0");
    dt = 0.f;
  }
  State& s = state();
  float scale = std::max(Time::timeScale, 0.f);
  Time::unscaledDeltaTime = dt;
  // The cap applies before the scale: with dt 0.5, maximumDeltaTime 0.1 and timeScale 2, deltaTime
  // is 0.2 while unscaledDeltaTime stays 0.5.
  Time::deltaTime = std::min(dt, Time::maximumDeltaTime) * scale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += dt;
  s.realtime = s.clock ? s.clock->realtime() : s.realtime + dt;
  Time::realtimeSinceStartup = s.realtime;
  ++Time::frameCount;
}

// Marks the frame as running for its scope, even when something throws through it.
class FrameScope {
 public:
  FrameScope() { state().inFrame = true; }
  ~FrameScope() { state().inFrame = false; }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;
};

}  // namespace

void Engine::Step(float unscaledDt) {
  if (state().inFrame) {
    Debug::LogError("Engine::Step called from inside a frame; ignored");
    return;
  }
  FrameScope frame;
  AdvanceTime(unscaledDt);                 // 1
  RunSystems(FramePhase::Input);           // 2
  // A timeScale of 0 makes deltaTime 0, which holds physics still while the other phases go on.
  if (Time::deltaTime > 0.f) RunSystems(FramePhase::Physics);  // 3
  Lifecycle::RunStartAndUpdate();          // 4
  scheduler::RunDueInvokes();              // 5
  scheduler::ResumeRoutines();             // 6
  scheduler::RunMainThreadQueue();         // 7
  RunSystems(FramePhase::PreLateUpdate);   // 8
  Lifecycle::RunLateUpdate();              // 9
  RunSystems(FramePhase::PostUpdate);
  RunSystems(FramePhase::Render);          // 10
  scheduler::ResumeEndOfFrame();
  Lifecycle::FlushDestroyQueue();          // 11
  SceneManager::ProcessPending();
  // Flushed again so that objects queued for destruction by the scene changes go in this frame
  // too, before the graveyard is freed.
  Lifecycle::FlushDestroyQueue();
  Lifecycle::FreeGraveyard();
}

// A negative `frames` means no limit. Quit called within a frame lets that frame finish, and it is
// counted. The clock is kept by pointer, so it must outlive its use or be replaced through
// SetClock or Reset.
int Engine::Run(Clock& clock, int frames) {
  SetClock(&clock);
  int run = 0;
  while ((frames < 0 || run < frames) && !state().quitting) {
    Step(clock.NextFrame());
    ++run;
  }
  return run;
}

void Engine::SetClock(Clock* clock) { state().clock = clock; }

int Engine::AddSystem(FramePhase phase, std::function<void()> system, int order) {
  State& s = state();
  auto entry = std::make_shared<System>(System{s.nextId++, phase, order, std::move(system)});
  // upper_bound places a new entry after those with an equal phase and order, which keeps the
  // order of adding: with orders 0, 0 and 5 present, another 0 goes third.
  auto at = std::upper_bound(s.systems.begin(), s.systems.end(), entry, [](const auto& a, const auto& b) {
    return std::pair(a->phase, a->order) < std::pair(b->phase, b->order);
  });
  s.systems.insert(at, std::move(entry));
  return s.nextId - 1;
}

void Engine::RemoveSystem(int id) {
  std::erase_if(state().systems, [id](const auto& system) { return system->id == id; });
}

// Hooks and systems draw ids from the same counter, so no id is shared between the two lists.
int Engine::AddResetHook(std::function<void()> hook) {
  State& s = state();
  s.resetHooks.emplace_back(s.nextId, std::move(hook));
  return s.nextId++;
}

void Engine::RemoveResetHook(int id) {
  std::erase_if(state().resetHooks, [id](const auto& hook) { return hook.first == id; });
}

void Engine::SetApplicationPaused(bool paused) {
  if (state().paused == paused) return;
  // Set before the callbacks, so isPaused() already gives the new value inside them.
  state().paused = paused;
  Lifecycle::ForEachEnabled("OnApplicationPause", [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

bool Engine::isPaused() { return state().paused; }

void Engine::Quit() {
  // Marked as sent before delivery, so a callback that calls Quit again returns here instead of
  // recursing. isQuitting() turns true only after the callbacks have run.
  if (std::exchange(state().quitSent, true)) return;
  Lifecycle::ForEachEnabled("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
  state().quitting = true;
}

bool Engine::isQuitting() { return state().quitting; }
bool Engine::isInFrame() { return state().inFrame; }

void Engine::Reset() {
  State& s = state();
  if (s.inFrame) {
    Debug::LogError("Engine::Reset called from inside a frame; ignored");
    return;
  }
  // Between frames, a callback (an OnDestroy run by a DestroyImmediate) would lose its own object.
  if (OwnerScope::Current()) {
    Debug::LogError("Engine::Reset called from inside a callback; ignored");
    return;
  }
  SceneManager::Reset();
  Lifecycle::Reset();
  scheduler::Reset();
  Resources::UnloadAll();
  Time::Reset();
  s.clock = nullptr;
  s.realtime = 0.0;
  s.paused = false;
  s.quitting = false;
  s.quitSent = false;
  // Hooks run last, when time, clock and flags are already reset, and from a copy, so that a hook
  // may add or remove hooks.
  auto hooks = s.resetHooks;
  for (const auto& hook : hooks) detail::CallLogged("a reset hook", hook.second);
}

}  // namespace engine
