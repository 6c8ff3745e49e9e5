#pragma once
// The grocer command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace grocer {

struct CommandLine {
  bool headless = false;
  bool autoplay = false;
  /// Starts directly in the gameplay scene, without the splash (tests and benchmarks).
  bool skipBoot = false;
  /// Starts with the intro video scene, which goes on to the gameplay scene.
  bool intro = false;
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  uint64_t seed = 1;
  std::optional<double> seconds;
  std::optional<int> days;
  std::filesystem::path reportFile;
  /// Replace the environment's URLs when given; an empty URL is offline / local only.
  std::optional<std::string> remoteConfigUrl;
  std::optional<std::string> analyticsUrl;
  std::filesystem::path screenshotFile;
  /// Window mode: frames per second to hold (0: as fast as the machine draws, vsync off).
  std::optional<int> maxFps;
  /// The language to play in ("de"), kept as the saved choice; empty keeps the saved one.
  std::string language;
  /// Offers the developer cheat panel.
  bool cheats = false;
  /// Window mode: the graphics quality level, 0 (Low) to 4 (Ultra); without it, measured at start.
  std::optional<int> quality;
  bool help = false;
  bool version = false;
};

/// Parses the arguments; on a bad or unknown flag returns nothing and fills `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
/// The usage text.
std::string Usage();
/// $XDG_DATA_HOME/grocer, else ~/.local/share/grocer, else ./grocer-data (see UserDirs.h).
std::filesystem::path DefaultDataDir();
/// "grocer <version>".
std::string VersionText();

}  // namespace grocer
