#pragma once
// The one logger. Lines go to every sink; error lines are also kept for the run report.
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// "debug", "info", "warning" or "error", as log lines show it.
const char* LogLevelName(LogLevel level);

/// Process-wide logger with levels, sinks and a record of error lines.
class Logger {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  /// The process logger.
  static Logger& Instance();

  /// Writes a line at `level` when it is at or above the minimum level.
  void Write(LogLevel level, const std::string& message);
  /// Lines below this level are dropped (errors are always kept in the record).
  void SetMinimumLevel(LogLevel level) { minimum_ = level; }
  LogLevel minimumLevel() const { return minimum_; }
  /// Replaces the console output (stderr by default); an empty sink silences it.
  void SetConsoleSink(Sink sink);
  /// Adds a sink; returns its id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);
  /// Every error line logged since the last ClearErrors.
  std::vector<std::string> errors() const;
  void ClearErrors();

 private:
  Logger();
  mutable std::mutex mutex_;
  LogLevel minimum_;
  Sink console_;
  std::vector<std::pair<int, Sink>> sinks_;
  std::vector<std::string> errors_;
  int nextSinkId_ = 1;
};

template <class... Args>
void LogDebug(fmt::format_string<Args...> f, Args&&... args) {
  Logger::Instance().Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
  Logger::Instance().Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
  Logger::Instance().Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
  Logger::Instance().Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine
