#pragma once

#include <functional>
#include <vector>

namespace engine {

// Progress of a scene load or unload, shared between the caller and the SceneManager.
// A load reports 0.9 until allowSceneActivation is true; the scene is then built at the end of
// the frame, and the operation is done with progress 1.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void set_allowSceneActivation(bool value) { allowSceneActivation_ = value; }
  // Called once when the operation is done (at once when it already is). An exception it
  // throws is logged; the other callbacks still run.
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  void Finish();

  float progress_ = 0.f;
  bool done_ = false;
  bool allowSceneActivation_ = true;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
