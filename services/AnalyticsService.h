#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace services {

// The analytics service on this machine: every event is appended as one JSON line to
// <data folder>/analytics.jsonl ({"event", "user", "params"} or a store transaction). Failures
// are logged and dropped; nothing is retried. Main thread only.
class AnalyticsService {
 public:
  static void SetUserId(std::string id);
  static const std::string& userId() { return userId_; }

  static void CustomEvent(std::string_view name);
  static void CustomEvent(std::string_view name, const nlohmann::ordered_json& parameters);
  static void Transaction(std::string_view productId, double amount, std::string_view currency);

  // The file the events go to (in the engine's data folder).
  static std::filesystem::path File();
  // Forgets the user id (tests).
  static void ResetForTests() { userId_.clear(); }

 private:
  static void Append(const nlohmann::ordered_json& line);

  static inline std::string userId_;
};

}  // namespace services
