#pragma once

namespace engine {

// The size of the game's screen in pixels (the window, or the headless runner's virtual screen).
// A portrait phone screen until the application sets another size.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 440.f;

  static int width() { return width_; }
  static int height() { return height_; }
  static float dpi() { return dpi_; }
  // Sizes below 1 pixel log an error and change nothing.
  static void SetResolution(int width, int height);
  static void set_dpi(float dpi);
  // Back to the default size and density (Engine::Reset does this).
  static void Reset();

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline float dpi_ = kDefaultDpi;
};

}  // namespace engine
