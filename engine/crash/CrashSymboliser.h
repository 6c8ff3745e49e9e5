#pragma once
// Turns the raw frames of a crash log into functions, files and lines. Runs in a process of its
// own (started by the crash handler), so it may allocate and read debug information freely; the
// crashed process `pid` is still alive, waiting, and its memory map places each address in the
// module it belongs to.
#include <sys/types.h>

#include <filesystem>

namespace engine {

/// Appends a "backtrace:" section to `log`, one line per raw frame. Returns 0 when the log was
/// read and written, 1 otherwise; frames that cannot be placed keep only their address.
int SymboliseCrashLog(const std::filesystem::path& log, pid_t pid);

}  // namespace engine
