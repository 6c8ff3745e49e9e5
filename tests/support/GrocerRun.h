#pragma once
// The grocer program run as a child process, as a player starts it, with everything it printed
// kept so that a failing test can show why the game failed.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace grocer::testing {

struct GrocerRun {
  /// The exit status, or -1 when the program did not exit by itself (a signal, or no start).
  int status = -1;
  /// What it wrote to stdout and stderr, cut to its last lines.
  std::string output;
  /// The --report file, when one was asked for and it parses.
  std::optional<engine::Json> report;

  /// For `<<` after an assertion: the status and the output, ready to print.
  std::string Describe() const;
};

/// Runs `grocer <args>` from the build tree; a non-empty `report` adds `--report <report>` and
/// reads the file back.
GrocerRun RunGrocer(const std::string& args, const std::filesystem::path& report = {});

}  // namespace grocer::testing
