/*
 * Works out folder paths by trying sources in order and taking the first that gives an answer,
 * such as an absolute XDG variable, then the home folder, then a last resort. An empty path means
 * "no answer" between the helpers, so callers test for it before appending a name. Only paths are
 * computed; no folder is created here.
 */
#include "apps/grocer/UserDirs.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace grocer {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path XdgDir(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return {};
  std::filesystem::path p(value);
  return p.is_absolute() ? p : std::filesystem::path();
}

// What `xdg-user-dir PICTURES` prints: run directly, with fixed arguments and no shell.
std::filesystem::path XdgUserPictures() {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-user-dir";
  char which[] = "PICTURES";
  char* argv[] = {program, which, nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copy of the write end. Were this one left open, the read loop below
  // would never see the end of the output.
  close(out[1]);
  std::string text;
  if (rc == 0) {
    char buffer[512];
    // Drained before waitpid, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    // Output of a failed or killed run is dropped, so the caller falls back.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
  }
  close(out[0]);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  // pw_dir points into `buffer`; the conversion to a path copies it before the buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  return {};
}

std::filesystem::path DataDir() {
  if (auto xdg = XdgDir("XDG_DATA_HOME"); !xdg.empty()) return xdg / "grocer";
  if (auto home = HomeDir(); !home.empty()) return home / ".local" / "share" / "grocer";
  std::error_code ec;
  if (auto here = std::filesystem::current_path(ec); !ec && !here.empty()) return here / "grocer-data";
  // The user id keeps accounts that share the temporary folder apart.
  return std::filesystem::temp_directory_path(ec) / ("grocer-data-" + std::to_string(getuid()));
}

std::filesystem::path StateDir(const std::filesystem::path& dataDir) {
  if (auto xdg = XdgDir("XDG_STATE_HOME"); !xdg.empty()) return xdg / "grocer";
  if (auto home = HomeDir(); !home.empty()) return home / ".local" / "state" / "grocer";
  return dataDir;
}

std::filesystem::path ConfigDir(const std::filesystem::path& dataDir) {
  if (auto xdg = XdgDir("XDG_CONFIG_HOME"); !xdg.empty()) return xdg / "grocer";
  if (auto home = HomeDir(); !home.empty()) return home / ".config" / "grocer";
  return dataDir;
}

std::filesystem::path AssetsDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two parents drop the file name and its folder: /usr/bin/grocer gives
    // /usr/share/grocer/assets.
    std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "grocer" / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return GROCER_ASSET_DIR;
}

// Runs a child process on every call and waits for it, so it costs more than the other lookups.
std::filesystem::path PicturesDir(const std::filesystem::path& dataDir) {
  std::filesystem::path pictures = XdgUserPictures();
  // Without a pictures folder of its own, xdg-user-dir names the home folder.
  if (pictures.empty() || !pictures.is_absolute() || pictures == HomeDir()) return dataDir / "screenshots";
  return pictures;
}

}  // namespace grocer
