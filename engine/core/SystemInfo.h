#pragma once

#include <string>

namespace engine {

// Facts about the device the game runs on.
class SystemInfo {
 public:
  // A stable identifier of this installation: 32 lower-case hex digits, made at random on first
  // use and kept in the data folder (file "device-id", mode 0600). It is a login credential:
  // never log it. A stored file that is not a valid identifier is moved aside with a logged error
  // and a new identifier is made.
  static const std::string& deviceUniqueIdentifier();
  // Forgets the cached identifier so the next call reads the data folder again (tests).
  static void ResetForTests();
};

}  // namespace engine
