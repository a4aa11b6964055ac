#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace routinetest {

// What happened, in order: "Update", "LateUpdate", and whatever the test's code notes.
inline std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}
inline void Note(std::string line) { Trace().push_back(std::move(line)); }

// A behaviour that notes its Update and LateUpdate (when `traceFrames`) and runs `onUpdate`.
class Host : public engine::Behaviour {
 public:
  bool traceFrames = false;
  std::function<void(Host&)> onUpdate;

  void Update() override {
    if (traceFrames) Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (traceFrames) Note("LateUpdate");
  }
};

// Sets `*destroyed` when the coroutine frame that holds it is destroyed. Shared, because a
// frame may outlive the test body (the engine reset in TearDown destroys it).
using Flag = std::shared_ptr<bool>;
inline Flag MakeFlag() { return std::make_shared<bool>(false); }

class FrameGuard {
 public:
  explicit FrameGuard(Flag destroyed) : destroyed_(std::move(destroyed)) { *destroyed_ = false; }
  ~FrameGuard() { *destroyed_ = true; }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;

 private:
  Flag destroyed_;
};

// A clean engine per test, real time under the test's control.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Engine::SetClock(&clock_);
    Trace().clear();
  }
  void TearDown() override {
    for (int id : systems_) engine::Engine::RemoveSystem(id);
    engine::Engine::Reset();
    Trace().clear();
  }

  // One frame of `dt` seconds; real time advances by `realSeconds` (by dt when negative).
  void Frame(float dt = 0.25f, double realSeconds = -1.0) {
    clock_.AdvanceRealTime(realSeconds < 0.0 ? dt : realSeconds);
    engine::Engine::Step(dt);
  }
  void Frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }

  // An active object named `name` with a Host.
  static Host& MakeHost(const std::string& name = "Host") {
    return *engine::GameObject::Create(name)->AddComponent<Host>();
  }

  void AddSystem(engine::FramePhase phase, std::function<void()> system) {
    systems_.push_back(engine::Engine::AddSystem(phase, std::move(system)));
  }

  engine::ManualClock clock_{0.25f};
  std::vector<int> systems_;
};

}  // namespace routinetest
