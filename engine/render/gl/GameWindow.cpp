/*
 * Opens the window in stages, connects it to the engine and feeds SDL's events to input. Open
 * builds video, window, context and backend in that order, each needing the one before, and the
 * destructor undoes them in reverse. Attach has to be called separately before Poll's events or
 * the backend reach the engine. SyncSizes is the shared step that keeps the input translator and
 * Screen in agreement with the window.
 */
#include "engine/render/gl/GameWindow.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

namespace engine {

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings, std::string& error) {
  if (settings.width < 1 || settings.height < 1) {
    error = "the window cannot be " + std::to_string(settings.width) + "x" + std::to_string(settings.height);
    return nullptr;
  }
  // Owned from the start, so each early return below runs the destructor, which releases just the
  // stages that were reached.
  std::unique_ptr<GameWindow> window(new GameWindow);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Set only after success, so that the destructor's quit pairs with a real init.
  window->videoStarted_ = true;
  // SDL falls back to drivers that show nothing; a window nobody can see is no window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    error = "no display (SDL found only its '" + driver + "' video driver)";
    return nullptr;
  }
  // SDL reads the GL attributes when it creates the window, so they must be set first.
  SdlGlContext::SetAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
  if (!window->window_) {
    error = std::string("the window cannot be opened: ") + SDL_GetError();
    return nullptr;
  }
  window->context_ = SdlGlContext::Create(window->window_, error);
  if (!window->context_) return nullptr;
  window->backend_ = GlRenderBackend::Create(*window->context_, error);
  if (!window->backend_) return nullptr;
  window->SyncSizes();
  return window;
}

GameWindow::~GameWindow() {
  if (backend_) Detach();
  // The backend was created on the context, and the context on the window, so they go in this
  // order.
  backend_.reset();
  context_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::Attach() {
  Input::SetSource(this);
  Graphics::SetBackend(backend_.get());
  SyncSizes();
}

void GameWindow::Detach() {
  // The checks leave a source or backend that someone else has since installed in place.
  if (Input::source() == this) Input::SetSource(nullptr);
  if (Graphics::backend() == backend_.get()) Graphics::SetBackend(nullptr);
}

int GameWindow::pixelWidth() const {
  int w = 0, h = 0;
  // On a high-DPI display this can exceed the window size: a 540-wide window at scale 2 has 1080
  // pixels.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GameWindow::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GameWindow::SyncSizes() {
  int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_, &pixelWidth, &pixelHeight);
  translator_.SetSizes(windowWidth, windowHeight, pixelWidth, pixelHeight);
  // A zero-sized drawable leaves Screen at its last usable size, and an unchanged size sets
  // nothing.
  if (pixelWidth > 0 && pixelHeight > 0 && (pixelWidth != Screen::width() || pixelHeight != Screen::height()))
    Screen::SetResolution(pixelWidth, pixelHeight);
}

void GameWindow::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // SDL also sends SDL_QUIT when the last window closes; the shared flag keeps Engine::Quit to
      // one call for both events.
      if (!closeRequested_) {
        closeRequested_ = true;
        Engine::Quit();
      }
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // The flag is assigned inside the call, so repeated minimize events pause just once.
      if (!paused_) Engine::SetApplicationPaused(paused_ = true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (paused_) Engine::SetApplicationPaused(paused_ = false);
      break;
    default:
      break;
  }
}

void GameWindow::Poll(std::vector<InputEvent>& events) {
  // Sizes are refreshed before any event is translated, so pointer positions are mapped with
  // current ones.
  SyncSizes();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT && !closeRequested_) {
      closeRequested_ = true;
      Engine::Quit();
      continue;
    }
    if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
      // A resize in mid-queue takes effect at once, for the events that follow it.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncSizes();
    }
    translator_.Translate(event, events);
  }
}

}  // namespace engine
