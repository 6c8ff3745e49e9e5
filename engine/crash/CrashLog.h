#pragma once
// A trace of a crash. Once installed, a fatal signal (segmentation fault, abort, bus error,
// illegal instruction, floating-point fault) writes <dir>/crash-<UTC time>.log with the signal
// and the backtrace, then lets the signal end the process as it would have. The raw frames are
// written first with async-signal-safe calls only; the symbolised backtrace (functions, files and
// lines from the debug information, through backward-cpp and libdw) follows, as far as the state
// of the dying process allows. The next start asks for the log left behind.
#include <filesystem>
#include <string_view>

namespace engine {

/// Installs the handlers; crash logs go to `dir` and name `version`. Call once, early.
void InstallCrashLog(const std::filesystem::path& dir, std::string_view version);
/// The crash log of the last run that crashed, once: empty when none is left to tell about.
std::filesystem::path TakePreviousCrashLog(const std::filesystem::path& dir);

}  // namespace engine
