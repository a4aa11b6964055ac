#pragma once

#include <functional>

namespace engine {

class Clock;

// Where a system plugs into the frame (see Engine::Step).
enum class FramePhase {
  Input,          // step 2: input for the frame is sampled
  Physics,        // step 3: only when Time::deltaTime > 0
  PreLateUpdate,  // step 8: animators, particles, navigation agents
  PostUpdate,     // step 9, after every LateUpdate: the game's own post-update hooks
  Render,         // step 10, before the end-of-frame routines
};

// The frame loop. Main thread only.
class Engine {
 public:
  // One frame of `unscaledDt` seconds:
  //  1 time advances   2 Input systems   3 Physics systems (deltaTime > 0)
  //  4 Start of behaviours not yet started, then Update   5 due delayed calls
  //  6 routines resume   7 main-thread queue   8 PreLateUpdate systems
  //  9 LateUpdate, then PostUpdate systems   10 Render systems, then end-of-frame routines
  //  11 the destroy queue empties, scene loads and unloads take effect.
  // Real time comes from the clock given to Run/SetClock; without one it advances by unscaledDt.
  static void Step(float unscaledDt);
  // Runs `frames` frames (or until Quit) with durations and real time from `clock`, which stays
  // the engine's clock afterwards. Returns the number of frames run.
  static int Run(Clock& clock, int frames);
  static void SetClock(Clock* clock);

  // Systems of a phase run in `order` (lower first), then in the order they were added.
  // Returns an id for RemoveSystem. Systems and reset hooks survive Reset.
  static int AddSystem(FramePhase phase, std::function<void()> system, int order = 0);
  static void RemoveSystem(int id);
  // Called at the end of Reset, so that systems can drop their own state.
  static int AddResetHook(std::function<void()> hook);
  static void RemoveResetHook(int id);

  // Sends OnApplicationPause(paused) to every active and enabled behaviour, when it changes.
  static void SetApplicationPaused(bool paused);
  static bool isPaused();
  // Sends OnApplicationQuit to every active and enabled behaviour (once), then sets the quit
  // flag; Run stops before its next frame.
  static void Quit();
  static bool isQuitting();
  // Whether a frame is being run (inside Step).
  static bool isInFrame();

  // Destroys every scene and object (running their OnDisable/OnDestroy), forgets queued destroys,
  // scene loads and loaded data assets, resets Time and the scheduler, the pause and quit flags
  // and the clock. Scene builders, templates, systems and reset hooks stay registered.
  static void Reset();
};

}  // namespace engine
