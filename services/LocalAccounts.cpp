/*
 * Reads and writes the accounts file as JSON text. Parse rejects the whole text at the first
 * problem, and checks shape before count, ids and duplicates.
 */
#include "services/LocalAccounts.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace services {

namespace {

bool WellFormed(const std::string& id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

std::optional<std::vector<std::string>> LocalAccounts::Parse(std::string_view text, int count, std::string& error) {
  // With exceptions off, malformed text gives a discarded value, which is no object and so fails
  // the next check.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("accounts") || !json["accounts"].is_array()) {
    error = "not an object with a list of accounts";
    return std::nullopt;
  }
  const nlohmann::json& list = json["accounts"];
  // A negative count converts to a huge size, so it matches no list.
  if (list.size() != static_cast<std::size_t>(count)) {
    error = "expected " + std::to_string(count) + " accounts";
    return std::nullopt;
  }
  std::vector<std::string> accounts;
  for (const nlohmann::json& entry : list) {
    if (!entry.is_string() || !WellFormed(entry.get<std::string>())) {
      error = "an account id is not well formed";
      return std::nullopt;
    }
    accounts.push_back(entry.get<std::string>());
  }
  // Sorting a copy puts equal ids side by side (b, a, b becomes a, b, b) while the result keeps
  // file order.
  std::vector<std::string> sorted = accounts;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    error = "an account id is listed twice";
    return std::nullopt;
  }
  return accounts;
}

std::string LocalAccounts::Write(const std::vector<std::string>& accounts) {
  return nlohmann::json{{"accounts", accounts}}.dump(2) + "\n";
}

}  // namespace services
