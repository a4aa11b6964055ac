#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "game/online/json/WireMapping.h"

namespace Ferrovane::Json {

// Failing comparisons of records print their JSON.
template <WireRecord T>
void PrintTo(const T& record, std::ostream* out) {
  *out << ToJson(record).dump();
}

}  // namespace Ferrovane::Json

namespace wire_test {

inline std::string ReadFixture(const std::string& name) {
  const std::string path = std::string(VANTORRA_FIXTURES_DIR) + "/online/" + name;
  std::ifstream file(path);
  EXPECT_TRUE(file.good()) << "missing fixture " << path;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline nlohmann::json FixtureJson(const std::string& name) {
  return nlohmann::json::parse(ReadFixture(name));
}

// Runs `parse` and returns the WireError it throws; fails the test when it throws nothing.
template <class Parse>
Ferrovane::Json::WireError CatchWireError(Parse&& parse) {
  try {
    parse();
  } catch (const Ferrovane::Json::WireError& error) {
    return error;
  }
  ADD_FAILURE() << "no WireError was thrown";
  return Ferrovane::Json::WireError("", "");
}

}  // namespace wire_test
