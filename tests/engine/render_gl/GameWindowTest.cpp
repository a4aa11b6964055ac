/*
 * Opens a real window and checks what passes through it in both directions: rendered frames out to
 * a screenshot, and SDL events in to the engine's input and quit state. Tests push synthetic
 * events into SDL's queue, and the next engine step turns them into touches, keys or a close
 * request, so an event has to be pushed before the step that should see it. The fixture opens and
 * attaches a fresh window for each test and resets the engine around it.
 */
#include <SDL.h>

#include <cstdlib>

#include "GlTestScene.h"
#include "engine/input/Input.h"
#include "engine/render/gl/GameWindow.h"
#include "engine/render/gl/Screenshot.h"

namespace {

// These need a display: CTest runs them under xvfb-run (see tests/CMakeLists.txt); without
// one they are skipped.
class GameWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;

  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    engine::Engine::Reset();
    std::string error;
    engine::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    window = engine::GameWindow::Open(settings, error);
    ASSERT_TRUE(window) << error;
    window->Attach();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a skip or a failed assertion in SetUp, so the window can
    // be null here; resetting an empty pointer does nothing.
    window.reset();
    engine::Engine::Reset();
  }

  void Step(int frames = 1) { engine::Engine::Run(clock, frames); }

  // Queues a mouse event in window coordinates, with y counted from the top as SDL does. The
  // motion and button events use different members of the SDL_Event union, so only the one
  // matching the type is filled in.
  static void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.button = button;
      event.button.x = x;
      event.button.y = y;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&event);
  }

  std::unique_ptr<engine::GameWindow> window;
  engine::ManualClock clock{1.f / 60.f};
};

TEST_F(GameWindowTest, ShowsTheTestSceneAndTakesAScreenshot) {
  EXPECT_EQ(engine::Screen::width(), window->pixelWidth());
  EXPECT_EQ(engine::Screen::height(), window->pixelHeight());
  const gltest::TestScene scene = gltest::TestScene::Build(window->pixelWidth(), window->pixelHeight());
  Step(2);
  // A capture is requested first and filled by the next frame drawn, so the step must come between
  // the request and the read.
  window->backend().RequestCapture();
  Step();
  const auto shot = window->backend().lastCapture();
  ASSERT_TRUE(shot);
  scene.Check(*shot);
  const std::string path = ::testing::TempDir() + "/gl_window_scene.png";
  EXPECT_TRUE(engine::Screenshot::SavePng(*shot, path));
  RecordProperty("screenshot", path);
}

TEST_F(GameWindowTest, LeftMouseIsFingerZeroThroughPressDragAndRelease) {
  Step();
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Step();
  ASSERT_EQ(engine::Input::touchCount(), 1);
  engine::Touch touch = engine::Input::GetTouch(0);
  EXPECT_EQ(touch.fingerId, 0);
  EXPECT_EQ(touch.phase, engine::TouchPhase::Began);
  // Mouse events use window units but touches use pixels, which differ on a high-density display.
  const float scale = static_cast<float>(window->pixelHeight()) / kHeight;
  // Half a unit is added to aim at the pixel's centre. At scale 1, (10, 20) from the top left
  // becomes (10.5, 299.5) from the bottom left.
  EXPECT_NEAR(touch.position.x, 10.5f * scale, 1.f);
  EXPECT_NEAR(touch.position.y, (kHeight - 20 - 0.5f) * scale, 1.f) << "from the bottom";

  PushMouse(SDL_MOUSEMOTION, 40, 20);
  Step();
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_NEAR(engine::Input::GetTouch(0).deltaPosition.x, 30.f * scale, 1.f);

  PushMouse(SDL_MOUSEBUTTONUP, 40, 20);
  Step();
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  // The Ended phase lasts a single frame, after which the touch is no longer listed.
  Step();
  EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(GameWindowTest, EscapeIsTheBackKey) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&event);
  Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(engine::Input::GetButtonDown("Cancel"));
}

TEST_F(GameWindowTest, ClosingTheWindowQuitsAfterThatFrame) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&event);
  event = SDL_Event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  // Ten frames are allowed, but the run stops after the one that handles the close.
  EXPECT_EQ(engine::Engine::Run(clock, 10), 1);
  EXPECT_TRUE(window->closeRequested());
  EXPECT_TRUE(engine::Engine::isQuitting());
}

}  // namespace
