#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the profile session knows about the account and the server that the data layer reads: the
// server clock, the account's creation time and the player's test segments. The login and the
// profile calls write it; the profile model, its predicates and the title data's test variants
// read it.
class ProfileSession {
 public:
  // The server clock in ms since 1970-01-01 UTC: the last value set plus the real time that has
  // passed since, in whole milliseconds (never less than the value set).
  static std::int64_t backendTimestamp();
  static void set_backendTimestamp(std::int64_t serverTime);

  // The account's creation time, ms since 1970-01-01 UTC.
  static inline std::int64_t creationTime = 0;
  // The player's segments from the last profile.
  static inline std::vector<std::string> playerSegments;

  // Back to the state at start-up (tests, restarts).
  static void Reset();

 private:
  static inline std::int64_t storedTime_ = 0;
  static inline double storedAt_ = 0.0;
};
