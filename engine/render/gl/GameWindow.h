#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/SdlGlContext.h"
#include "engine/render/gl/SdlInputTranslator.h"

namespace engine {

struct WindowSettings {
  int width = 540;  // portrait, like the phone
  int height = 960;
  std::string title = "Vantorra";
  bool resizable = true;
};

// The game's desktop window: an SDL2 window with an OpenGL context and backend, and the input
// source that turns its mouse and keys into the engine's input (see SdlInputTranslator).
// Attached, it is Input's source and Graphics' backend; every poll (once per frame, in the
// Input phase) keeps Screen at the drawable's size. Closing the window calls Engine::Quit, so
// Engine::Run ends after that frame; minimizing it pauses the application until restored.
// Frames are paced by the clock the caller runs (RealClock follows Time::targetFrameRate).
// One window at a time, on the main thread.
class GameWindow : public InputSource {
 public:
  // Null, with the reason in `error`, when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  void Attach();
  // Also done by the destructor.
  void Detach();

  void Poll(std::vector<InputEvent>& events) override;

  GlRenderBackend& backend() { return *backend_; }
  bool closeRequested() const { return closeRequested_; }
  int pixelWidth() const;
  int pixelHeight() const;

 private:
  GameWindow() = default;
  void SyncSizes();
  void HandleWindowEvent(const SDL_WindowEvent& event);

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlGlContext> context_;
  std::unique_ptr<GlRenderBackend> backend_;
  SdlInputTranslator translator_;
  bool closeRequested_ = false;
  bool paused_ = false;
};

}  // namespace engine
