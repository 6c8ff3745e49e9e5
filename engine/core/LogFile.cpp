/*
 * Copies log lines to a file for as long as the LogFile object lives. Open moves the old file
 * aside and opens a new one, the constructor registers a sink that writes to its descriptor, and
 * the destructor undoes both.
 */
#include "engine/core/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& path) {
  // Directory and rename failures are not reported from here; whether the open succeeds decides
  // the result.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path previous = path;
  previous += ".1";
  if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, previous, ec);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("cannot write the log to {}: {}", path.string(), std::strerror(errno));
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(path, fd));
}

LogFile::LogFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {
  sink_ = Logger::Instance().AddSink([fd](LogLevel level, const std::string& message) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part strftime cannot print: 1234567 ms gives 567.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    const std::string line = fmt::format("{}.{:03}Z [{}] {}\n", stamp, millis, LogLevelName(level), message);
    [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
  });
}

LogFile::~LogFile() {
  // RemoveSink waits for the mutex held during a write, so no sink is still using the descriptor
  // when it is closed.
  Logger::Instance().RemoveSink(sink_);
  close(fd_);
}

}  // namespace engine
