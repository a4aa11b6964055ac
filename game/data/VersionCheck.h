#pragma once

#include <functional>

#include "game/online/json/WireMapping.h"

// The title data's "forceUpdate" value: the lowest app version that may still run, per platform.
struct BackendVersion {
  int android = 0;
  int ios = 0;

  bool operator==(const BackendVersion&) const = default;
};
FERROVANE_JSON_RECORD(BackendVersion, android, ios)

// The new-version check that the title data's "forceUpdate" goes through. The connection monitor
// installs its own check (which also shows the new-version screen and stops its polling); until
// one is installed, the version rule alone decides.
class VersionCheck {
 public:
  using Check = std::function<bool(const BackendVersion&)>;
  static inline Check checkNewVersion;

  // True when the game must stop for an update.
  static bool CheckNewVersion(const BackendVersion& version);
  // The rule: the app's own version (Const::forceUpdateVersion) is below `version.android`; the
  // iOS value is not compared.
  static bool UpdateRequired(const BackendVersion& version);
};
