#pragma once

#include <string>
#include <vector>

namespace engine {

// A call an animation makes at a moment of its clip: the method registered under
// `functionName` on the behaviours of the animator's object (Behaviour::RegisterMethod).
struct AnimationEvent {
  float time = 0.f;  // seconds into the clip
  std::string functionName;
};

// What the animator needs of a clip: its length, whether it loops, and its events.
struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
};

}  // namespace engine
