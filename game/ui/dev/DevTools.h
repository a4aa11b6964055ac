#pragma once

// The developer switch: the developer panels are placed in the scenes only while it is on, by
// the stored setting "devTools" = 1 or by `vantorra --dev`. Off by default.
class DevTools {
 public:
  static constexpr const char* kSettingKey = "devTools";
  // Set from the command line.
  static inline bool commandLine = false;

  static bool Enabled();
};
