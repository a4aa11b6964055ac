#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

// The engine log. Lines go to stderr unless a capture sink is installed (tests).
// Never pass secrets (session tickets, device ids, salts, receipts) to it.
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Replaces the output; an empty function restores stderr. Thread-safe.
  using Sink = std::function<void(const LogEntry&)>;
  static void SetSink(Sink sink);
  // Below `level`, lines go nowhere when no sink is set (the headless runner keeps stderr quiet).
  static void SetStderrLevel(LogLevel level);
};

// Collects every log line while alive, restoring the previous output afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // Whether some line of at least `level` contains `text`.
  bool Contains(std::string_view text, LogLevel level = LogLevel::Info) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
