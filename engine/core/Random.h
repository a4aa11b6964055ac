#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The engine's shared random numbers (effects, jitter, tests). Main thread only. It is not the
// game's own seeded generator. An xorshift128 generator seeded through splitmix64: a seed gives the
// same sequence on every run and machine. Until InitState is called it runs as after InitState(0).
class Random {
 public:
  // The generator's four words; save and restore it to replay a sequence.
  struct State {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  static void InitState(int seed);
  static State state();
  // An all-zero state would only ever give zeros; it is taken as InitState(0).
  static void set_state(State state);

  // 0..1, both ends included.
  static float value();
  // min..maxExclusive-1; min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  // Between the two, both included, in either order.
  static float Range(float min, float max);

  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  // Uniformly distributed over all rotations.
  static Quaternion rotation();

 private:
  static std::uint32_t NextUInt();
};

}  // namespace engine
