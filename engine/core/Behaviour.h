#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Invoke.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

// A component with an enabled flag and the engine's callbacks. Override the hooks you need;
// the engine calls them (see engine/README.md for when and in what order). A class may declare
// `static constexpr int executionOrder = n;` to update before (lower) or after (higher) others.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  // Runs OnEnable/OnDisable at once when the object is active in the hierarchy.
  void set_enabled(bool value);
  bool isActiveAndEnabled() const;

  // Resumable routines; they stop when the object becomes inactive or is destroyed. Starting one
  // on an inactive object logs an error and returns an empty handle.
  Coroutine StartRoutine(Routine routine);
  Coroutine StartRoutine(std::string name, Routine routine);
  void StopRoutine(std::string_view name);
  void StopRoutine(const Coroutine& routine);
  void StopAllRoutines();

  // Delayed calls by method name (scaled time); they keep running while the object is inactive.
  void RegisterMethod(std::string name, std::function<void()> method);
  void Invoke(std::string_view name, float seconds);
  void InvokeRepeating(std::string_view name, float firstSeconds, float periodSeconds);
  // Calls a registered method at once (animation events); false when none has that name.
  bool CallMethod(std::string_view name);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  Behaviour();

 private:
  friend class Lifecycle;

  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not since
  bool activeSeen_ = false;      // last seen active in the hierarchy (routines stop when it turns off)
  bool started_ = false;
  bool destroyNotified_ = false;  // OnDestroy has run (or is running)
  int bornFrame_ = -1;  // Time::frameCount of the frame that made it; -1 when made between frames
  int executionOrder_ = 0;
  unsigned callbacks_ = 0;      // the FrameCallback bits its class overrides
  std::uint64_t sequence_ = 0;  // creation order
  RoutineSet routines_{*this};
  InvokeSet invokes_{*this};
};

}  // namespace engine
