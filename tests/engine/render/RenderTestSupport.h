#pragma once

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/math/MathTestSupport.h"  // readable values in failures

namespace rendertest {

// 1/16 s: exact in binary, so clip and particle times add up without rounding.
constexpr float kDt = 0.0625f;

// Starts and ends every test with a clean engine; runs frames of kDt on a manual clock.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  void Step(int frames = 1) { engine::Engine::Run(clock_, frames); }

 private:
  engine::ManualClock clock_{kDt};
};

}  // namespace rendertest
