#pragma once
// The log written to a file as well: every line with its time, each in one write, so a process
// that is killed leaves whole lines behind.
#include <filesystem>
#include <memory>

namespace engine {

class LogFile {
 public:
  /// Opens `path` for this run, keeping the previous run's file as <path>.1; nothing (and an
  /// error logged) when it cannot be made.
  static std::unique_ptr<LogFile> Open(const std::filesystem::path& path);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  LogFile(std::filesystem::path path, int fd);
  std::filesystem::path path_;
  int fd_;
  int sink_ = 0;
};

}  // namespace engine
