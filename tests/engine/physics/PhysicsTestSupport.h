/*
 * Gives the physics tests a fixture that resets and steps the engine, a helper that builds
 * one-component objects, and a vector comparison with a tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace physicstest {

// Starts and ends every test with a clean engine.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  // Each frame lasts 1/60 second, which the expected positions in the tests rely on.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(1.f / 60.f);
  }
};

// An object at `position` with one component of type T.
template <class T>
T* Place(const std::string& name, engine::Vector3 position, engine::GameObject* parent = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  // Set before the component is added, so a collider enters the world already in place.
  go->transform().set_position(position);
  return go->AddComponent<T>();
}

// Checks each axis separately, so a failure shows which one is off; `what` labels the case.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance,
                       const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace physicstest
