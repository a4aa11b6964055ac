#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace coretest {

// Every callback a Recorder receives, as "Label.Callback".
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline std::vector<std::string> TakeLog() {
  std::vector<std::string> taken = std::move(Log());
  Log().clear();
  return taken;
}

// Logs its callbacks; `actions[callback]` runs right after a callback is logged.
class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::string label = {}) : label(std::move(label)) {}

  std::string label;  // the object's name when empty
  bool logFrames = true;  // Update and LateUpdate
  std::map<std::string, std::function<void(Recorder&)>> actions;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Frame("Update"); }
  void LateUpdate() override { Frame("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Frame(const std::string& callback) {
    if (logFrames) {
      Note(callback);
    } else if (auto it = actions.find(callback); it != actions.end()) {
      it->second(*this);
    }
  }
  void Note(const std::string& callback) {
    Log().push_back((label.empty() ? gameObject().name() : label) + "." + callback);
    if (auto it = actions.find(callback); it != actions.end()) it->second(*this);
  }
};

// Starts and ends every test with a clean engine.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Log().clear();
  }
  void TearDown() override { engine::Engine::Reset(); }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(1.f / 60.f);
  }
};

// An object with one Recorder, made inactive before the recorder is added when !active.
inline engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
  engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  if (!active) go->SetActive(false);
  go->AddComponent<Recorder>();
  return go;
}

inline Recorder& RecorderOf(engine::GameObject* go) { return *go->GetComponent<Recorder>(); }

}  // namespace coretest
