#pragma once
// A trace of a crash. Once installed, a fatal signal (segmentation fault, abort, bus error,
// illegal instruction, floating-point fault) writes <dir>/crash-<UTC time>.log with the signal
// and the raw frames, then lets the signal end the process as it would have. The handler itself
// makes only async-signal-safe calls: the dying process may hold the allocator's locks or have
// broken its heap, so the frames are symbolised (functions, files and lines from the debug
// information) by a fresh copy of the program started for that, which reads the dying process's
// memory map while the handler waits for it. The next start asks for the log left behind.
#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace engine {

/// The first argument that starts the program as the symboliser of a crash log, followed by the
/// log's path and the crashed process's id. The program's `main` hands such a run to
/// `SymboliseCrashLog` before anything else.
inline constexpr std::string_view kSymboliseCrashLogArg = "--symbolise-crash-log";

/// Installs the handlers; crash logs go to `dir` and name `version`. Call once, early.
void InstallCrashLog(const std::filesystem::path& dir, std::string_view version);
/// The crash log of the last run that crashed, once: empty when none is left to tell about.
std::filesystem::path TakePreviousCrashLog(const std::filesystem::path& dir);

}  // namespace engine
