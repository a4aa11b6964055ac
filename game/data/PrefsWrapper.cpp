/*
 * Forwards each settings call to engine::PlayerPrefs, writing a log line first when `debug` is on.
 * LogLine and LogSet both test the flag themselves. Callers that must build text test it as well,
 * so no string is formatted while logging is off. Writes log their value through LogSet, and reads
 * log only the key.
 */
#include "game/data/PrefsWrapper.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

// Keys whose values log in (or identify) the account.
constexpr std::array<std::string_view, 1> kCredentialKeys{"deviceId"};

// Compares the whole key, case included, so a further credential key needs its own entry in the
// array.
bool IsCredential(std::string_view key) {
  for (std::string_view credential : kCredentialKeys) {
    if (key == credential) return true;
  }
  return false;
}

}  // namespace

void PrefsWrapper::LogLine(std::string_view line) {
  if (debug) engine::Debug::Log(line);
}

void PrefsWrapper::LogSet(std::string_view key, std::string_view value) {
  if (!debug) return;
  // Only the logged text is replaced; the setter still stores the real value.
  const std::string_view shown = IsCredential(key) ? std::string_view("<hidden>") : value;
  engine::Debug::Log(fmt::format("PrefsWrapper> SetKey {}: {}", key, shown));
}

bool PrefsWrapper::HasKey(std::string_view key) {
  if (debug) LogLine(fmt::format("PrefsWrapper> HasKey {}", key));
  return PlayerPrefs::HasKey(key);
}

void PrefsWrapper::SetInt(std::string_view key, int value) {
  if (debug) LogSet(key, std::to_string(value));
  PlayerPrefs::SetInt(key, value);
}

void PrefsWrapper::SetString(std::string_view key, std::string_view value) {
  // No debug test is needed here because the value is already text and LogSet returns at once when
  // logging is off.
  LogSet(key, value);
  PlayerPrefs::SetString(key, value);
}

void PrefsWrapper::SetFloat(std::string_view key, float value) {
  if (debug) LogSet(key, fmt::format("{}", value));
  PlayerPrefs::SetFloat(key, value);
}

void PrefsWrapper::DeleteKey(std::string_view key) {
  if (debug) LogLine(fmt::format("PrefsWrapper> DeleteKey {}", key));
  PlayerPrefs::DeleteKey(key);
}

void PrefsWrapper::DeleteAll() {
  LogLine("PrefsWrapper> DeleteAll");
  PlayerPrefs::DeleteAll();
}

// The getters all log as "GetInt", as the game always has.
int PrefsWrapper::GetInt(std::string_view key) {
  if (debug) LogLine(fmt::format("PrefsWrapper> GetInt {}", key));
  return PlayerPrefs::GetInt(key);
}

// A missing key is asked for with an empty default, through the overload below, so the read is
// logged once.
std::string PrefsWrapper::GetString(std::string_view key) { return GetString(key, ""); }

std::string PrefsWrapper::GetString(std::string_view key, std::string_view defaultValue) {
  if (debug) LogLine(fmt::format("PrefsWrapper> GetInt {}", key));
  return PlayerPrefs::GetString(key, defaultValue);
}

float PrefsWrapper::GetFloat(std::string_view key) {
  if (debug) LogLine(fmt::format("PrefsWrapper> GetInt {}", key));
  return PlayerPrefs::GetFloat(key);
}

void PrefsWrapper::Save() {
  LogLine("**************************************");
  LogLine("BEWARE!!!!!");
  LogLine("LIZARDS, DEMONS & DRAGONS AHEAD!!!!");
  LogLine("**************************************");
  // The lines are written before the engine call, so they appear in the log even if saving fails.
  LogLine("PrefsWrapper> Save");
  PlayerPrefs::Save();
}
