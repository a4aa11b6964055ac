#pragma once

#include <string>
#include <string_view>

// Pass-through to the engine's stored settings for the online keys ("deviceId" and the
// notification flags). With `debug` on, each call first writes a line to the log; the values of
// credential keys ("deviceId") are never written there.
class PrefsWrapper {
 public:
  static inline bool debug = false;

  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void SetFloat(std::string_view key, float value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static int GetInt(std::string_view key);
  static std::string GetString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static float GetFloat(std::string_view key);
  static void Save();

 private:
  static void LogLine(std::string_view line);
  static void LogSet(std::string_view key, std::string_view value);
};
