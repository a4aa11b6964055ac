#pragma once

#include <string>
#include <string_view>

namespace services {

// Facts and requests of the application on this machine: its version and product name, opening
// a link (logged: there is no store or browser to hand it to), quitting, keeping the screen awake.
class AppInfo {
 public:
  static std::string version();
  static std::string productName() { return "Vantorra"; }
  static void OpenURL(std::string_view url);
  static void Quit();
  static void SetKeepScreenAwake(bool awake);
  static bool keepScreenAwake() { return keepScreenAwake_; }

 private:
  static inline bool keepScreenAwake_ = false;
};

}  // namespace services
