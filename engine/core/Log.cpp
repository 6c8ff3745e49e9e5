/*
 * Hands each line to the console and the added sinks, and keeps error lines in a separate record.
 * One mutex covers the sinks and the record, and it stays locked while sinks run, so a sink must
 * not log or add or remove sinks itself.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// Built on first use; the language makes this initialisation thread-safe.
Logger& Logger::Instance() {
  static Logger logger;
  return logger;
}

Logger::Logger()
#ifdef GROCER_DEVELOPMENT
    : minimum_(LogLevel::Debug)
#else
    : minimum_(LogLevel::Info)
#endif
{
  console_ = [](LogLevel level, const std::string& line) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
  };
}

void Logger::Write(LogLevel level, const std::string& message) {
  std::lock_guard lock(mutex_);
  if (level == LogLevel::Error) errors_.push_back(message);
  if (level < minimum_) return;
  if (console_) console_(level, message);
  for (auto& [id, sink] : sinks_) sink(level, message);
}

void Logger::SetConsoleSink(Sink sink) {
  std::lock_guard lock(mutex_);
  console_ = std::move(sink);
}

int Logger::AddSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.emplace_back(nextSinkId_, std::move(sink));
  // Ids only count up, so a removed sink's id is not handed out again.
  return nextSinkId_++;
}

void Logger::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

std::vector<std::string> Logger::errors() const {
  // The copy is made under the lock, so the caller can walk it while other threads log.
  std::lock_guard lock(mutex_);
  return errors_;
}

void Logger::ClearErrors() {
  std::lock_guard lock(mutex_);
  errors_.clear();
}

}  // namespace engine
