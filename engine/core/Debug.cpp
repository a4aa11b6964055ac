/*
 * Sends each log line to one process-wide destination: the installed sink, or stderr when there is
 * none. One mutex guards the sink and the stderr level, so threads write one line at a time.
 * LogCapture installs a sink that gathers entries in shared state, and puts the earlier sink back
 * when destroyed.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {

namespace {
std::mutex sinkMutex;
Debug::Sink currentSink;
LogLevel stderrLevel = LogLevel::Info;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

// The sink runs with sinkMutex held, so it must not log or replace the sink itself: the mutex is
// not recursive. The stderr level does not filter what a sink receives.
void Debug::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(sinkMutex);
  if (currentSink) {
    currentSink(LogEntry{level, std::string(message)});
    return;
  }
  if (level < stderrLevel) return;
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Debug::SetSink(Sink sink) {
  std::lock_guard lock(sinkMutex);
  currentSink = std::move(sink);
}

void Debug::SetStderrLevel(LogLevel level) {
  std::lock_guard lock(sinkMutex);
  stderrLevel = level;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
  Debug::Sink previous;
};

// Captures nest: each one restores the sink it found, so they must be destroyed in reverse order
// of creation.
LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  std::lock_guard lock(sinkMutex);
  state_->previous = currentSink;
  currentSink = [state = state_](const LogEntry& entry) {
    std::lock_guard entriesLock(state->mutex);
    state->entries.push_back(entry);
  };
}

LogCapture::~LogCapture() {
  std::lock_guard lock(sinkMutex);
  currentSink = state_->previous;
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(state_->mutex);
  return state_->entries;
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& e : state_->entries)
    if (e.level >= level && e.message.find(text) != std::string::npos) return true;
  return false;
}

// Matches the exact level, unlike Contains: after one warning and one error,
// Count(LogLevel::Warning) is 1.
int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  for (const auto& e : state_->entries) n += e.level == level ? 1 : 0;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->entries.clear();
}

}  // namespace engine
