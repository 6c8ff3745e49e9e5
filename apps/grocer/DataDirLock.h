#pragma once
// One game per data folder: an advisory lock on <data dir>/grocer.lock, held for the life of the
// process (the system drops it when the process ends, however it ends). The file names the
// process that holds it.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace grocer {

class DataDirLock {
 public:
  /// Takes the lock of `dir`; nothing when another process holds it, with `holder` naming it
  /// ("process 1234"), or when the lock file cannot be made (`holder` says why).
  static std::optional<DataDirLock> Take(const std::filesystem::path& dir, std::string& holder);
  DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataDirLock& operator=(DataDirLock&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace grocer
