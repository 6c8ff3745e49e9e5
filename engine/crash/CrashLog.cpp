/*
 * Leaves a log when a fatal signal strikes and offers it to the next start. InstallCrashLog does
 * the formatting and allocation ahead of time and keeps the results in static buffers, so it must
 * finish before the handler can run. The handler writes the raw frames, records the log's path in
 * a pointer file, runs the program again to symbolise, then raises the signal anew.
 * TakePreviousCrashLog reads that pointer file and removes it.
 */
#include "engine/crash/CrashLog.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};
constexpr size_t kPathMax = 4096;
constexpr const char* kPointerName = "last-crash";

// Filled at install: the handler only copies from these.
char crashDir[kPathMax];
char pointerPath[kPathMax];
char header[256];
// Left empty when the program's own path cannot be read, which makes the handler skip symbolising.
char selfPath[kPathMax];
char ownPid[24];
char symboliseArg[32];

// `at` is the length so far and must start below `size`. Text that does not fit is cut, and the
// result is terminated either way.
void Append(char* out, size_t& at, size_t size, const char* text) {
  while (*text && at + 1 < size) out[at++] = *text++;
  out[at] = '\0';
}

// Digits are produced lowest first, padded with zeros, then copied backwards: 7 at width 2 becomes
// "07". The value must not be negative.
void AppendNumber(char* out, size_t& at, size_t size, long value, int width) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 20);
  while (n < width) digits[n++] = '0';
  while (n > 0 && at + 1 < size) out[at++] = digits[--n];
  out[at] = '\0';
}

// A write may take only part of the text, so the loop carries on from where it stopped; it gives
// up when nothing is written.
void WriteAll(int fd, const char* text) {
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// crash-YYYYmmddTHHMMSSZ.log without gmtime, which is not safe in a signal handler.
void CrashFileName(char* out, size_t size) {
  const long t = static_cast<long>(time(nullptr));
  long days = t / 86400, secs = t % 86400;
  // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
  days += 719468;
  // An era is 400 years, or 146097 days, after which the Gregorian calendar repeats.
  const long era = days / 146097, doe = days - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Years are counted from 1 March here, which puts the leap day last and makes mp 0 March. Day 0
  // of 1970 gives doe 135080, yoe 369, doy 306 and mp 10, hence day 1, month 1 and year 369 + 1600
  // + 1 = 1970.
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  const long day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  const long year = yoe + era * 400 + (month <= 2);
  size_t at = 0;
  Append(out, at, size, crashDir);
  Append(out, at, size, "/crash-");
  AppendNumber(out, at, size, year, 4);
  AppendNumber(out, at, size, month, 2);
  AppendNumber(out, at, size, day, 2);
  Append(out, at, size, "T");
  AppendNumber(out, at, size, secs / 3600, 2);
  AppendNumber(out, at, size, secs / 60 % 60, 2);
  AppendNumber(out, at, size, secs % 60, 2);
  Append(out, at, size, "Z.log");
}

// Starts this program again as the symboliser of `path` and waits for it, at most 10 s: a
// symboliser stuck or faulting must neither keep the process alive nor change how it ends.
void SymboliseInFreshProcess(char* path) {
  if (selfPath[0] == '\0') return;
  // Unlike fork, _Fork runs no pthread_atfork handlers, which could wait for locks the crashed
  // process holds.
  const pid_t child = _Fork();
  if (child == 0) {
    char* argv[] = {selfPath, symboliseArg, path, ownPid, nullptr};
    execv(selfPath, argv);
    // Reached only when execv fails; _exit skips the exit handlers and stream flushing inherited
    // from the parent.
    _exit(127);
  }
  if (child < 0) return;
  const timespec pause{0, 20'000'000};
  for (int waited = 0; waited < 500; ++waited) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    // WNOHANG returns 0 while the child runs. An interrupted call is tried again; any other error
    // ends the wait.
    if (done == child || (done < 0 && errno != EINTR)) return;
    nanosleep(&pause, nullptr);
  }
  kill(child, SIGKILL);
  // Collects the killed child so that it does not remain as a zombie.
  waitpid(child, nullptr, 0);
}

void OnFatalSignal(int signal, siginfo_t* /*info*/, void* /*context*/) {
  const int savedErrno = errno;
  char path[kPathMax];
  CrashFileName(path, sizeof path);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    char line[128];
    size_t at = 0;
    Append(line, at, sizeof line, "signal ");
    AppendNumber(line, at, sizeof line, signal, 1);
    Append(line, at, sizeof line, " (");
    Append(line, at, sizeof line, sigabbrev_np(signal) ? sigabbrev_np(signal) : "?");
    Append(line, at, sizeof line, ")\n\nraw frames:\n");
    // The header ends with a colon and a space, so the signal text continues its line.
    WriteAll(fd, header);
    WriteAll(fd, line);
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes straight to the descriptor, whereas backtrace_symbols would allocate its result.
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
    // The pointer is written before symbolising starts, so the next start finds the raw log even
    // if that step fails.
    const int pointer = open(pointerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (pointer >= 0) {
      WriteAll(pointer, path);
      close(pointer);
    }
    SymboliseInFreshProcess(path);
  }
  // The signal goes on to end the process as it would have without us.
  errno = savedErrno;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // The signal is blocked while its own handler runs, so this one stays pending and takes its
  // default action once the handler returns.
  raise(signal);
}

}  // namespace

void InstallCrashLog(const std::filesystem::path& dir, std::string_view version) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::snprintf(crashDir, sizeof crashDir, "%s", dir.c_str());
  std::snprintf(pointerPath, sizeof pointerPath, "%s/%s", dir.c_str(), kPointerName);
  std::snprintf(header, sizeof header, "grocer %.*s crashed (process %d): ", static_cast<int>(version.size()),
                version.data(), static_cast<int>(getpid()));
  // readlink adds no terminator, so one byte is kept free for it.
  const ssize_t self = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
  selfPath[self > 0 ? self : 0] = '\0';
  std::snprintf(ownPid, sizeof ownPid, "%d", static_cast<int>(getpid()));
  std::snprintf(symboliseArg, sizeof symboliseArg, "%.*s", static_cast<int>(kSymboliseCrashLogArg.size()),
                kSymboliseCrashLogArg.data());
  // The first backtrace loads the unwinder; done here, not in the handler.
  void* warm[1];
  backtrace(warm, 1);
  // A stack overflow leaves no stack for the handler: it runs on one of its own.
  static std::vector<char> altStack(1 << 18);
  // The kernel keeps using this memory after the function returns, which is why the buffer is
  // static.
  stack_t stack{};
  stack.ss_sp = altStack.data();
  stack.ss_size = altStack.size();
  sigaltstack(&stack, nullptr);
  for (int signal : kSignals) {
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_ONSTACK selects the stack set up above, and SA_RESETHAND restores the default action on
    // entry, so the handler does not run twice for the same signal.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

// With no pointer file the read leaves the path empty. Only the pointer is removed; the log itself
// stays on disk for the caller.
std::filesystem::path TakePreviousCrashLog(const std::filesystem::path& dir) {
  const std::filesystem::path pointer = dir / kPointerName;
  std::ifstream in(pointer);
  std::string path;
  std::getline(in, path);
  in.close();
  std::error_code ec;
  std::filesystem::remove(pointer, ec);
  return path;
}

}  // namespace engine
