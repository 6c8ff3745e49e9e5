/*
 * Claims a data folder with a non-blocking flock on a file inside it, so a second game fails at
 * once and does not wait. The lock lives as long as the descriptor, which the returned object owns
 * and closes.
 */
#include "apps/grocer/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grocer {

std::optional<DataDirLock> DataDirLock::Take(const std::filesystem::path& dir, std::string& holder) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / "grocer.lock";
  // No O_TRUNC: the file may still name the current holder, which is read below. O_CLOEXEC keeps
  // programs started later from inheriting the descriptor and with it the lock.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    holder = "cannot open " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    char pid[32] = {};
    const ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
    std::string text = n > 0 ? std::string(pid, static_cast<size_t>(n)) : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    holder = text.empty() ? "another process" : "process " + text;
    close(fd);
    return std::nullopt;
  }
  // Should naming the holder fail, the lock holds all the same.
  const std::string me = std::to_string(getpid()) + "\n";
  [[maybe_unused]] const bool named =
      ftruncate(fd, 0) == 0 && pwrite(fd, me.data(), me.size(), 0) == static_cast<ssize_t>(me.size());
  return DataDirLock(fd);
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace grocer
