/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. Flags that take
 * a value pull the next argument through a shared lambda, and numeric ones then go through
 * ParseNumber. The first argument that fails ends the pass with nothing returned and the reason in
 * `error`, which main prints above the usage text. Nothing is acted on here: --help and --version
 * only set a field, so a bad flag after them still fails the parse.
 */
#include "apps/grocer/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "apps/grocer/UserDirs.h"

namespace grocer {

namespace {
// Accepts the text only when from_chars consumes it to the end: "12x" yields 12 but stops at the
// x, so it fails. Empty text, a leading space or plus sign, and a value too large for T fail as
// well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

// Written by hand beside the parser, so a new flag, range or default has to be changed in both
// places.
std::string Usage() {
  return "usage: grocer [options]\n"
         "  --headless         run without a window on a fixed 60 Hz clock, as fast as possible\n"
         "  --seconds S        run S seconds of game time, then save and quit\n"
         "  --days N           run until N days are completed, then save and quit\n"
         "  --autoplay         let the built-in player play\n"
         "  --skip-boot        start directly in the gameplay scene, without the splash (tests, benchmarks)\n"
         "  --intro            start with the intro video, then the gameplay scene\n"
         "  --seed N           seed of all game randomness (default 1)\n"
         "  --data-dir DIR     where saves live (default $XDG_DATA_HOME/grocer or ~/.local/share/grocer)\n"
         "  --assets DIR       the assets folder (default: the one the game was built with)\n"
         "  --report FILE      write a JSON summary of the run at exit\n"
         "  --remote-config-url URL  fetch the remote configuration from URL (default $GROCER_REMOTE_CONFIG_URL;\n"
         "                     none: the stored or built-in documents)\n"
         "  --analytics-url URL  post the analytics events in batches to the collector at URL\n"
         "                     (default $GROCER_ANALYTICS_URL; none: kept only in <data dir>/analytics.sqlite3)\n"
         "  --screenshot FILE  window mode: save a PNG of the last frame at exit\n"
         "  --max-fps N        window mode: frames per second to hold (default: the settings' frame cap, 60;\n"
         "                     0 draws as fast as possible)\n"
         "  --language CODE    play in this language and keep it: ar, en, fil, de, hi or vi\n"
         "  --cheats           offer the developer panel (money, energy, level, time scale)\n"
         "  --quality N        window mode: graphics quality, 0 (Low) to 4 (Ultra) (default: the one chosen in\n"
         "                     the settings, else measured at start)\n"
         "  --version          print the version and exit\n"
         "  --help             this text\n";
}

std::filesystem::path DefaultDataDir() {
  return DataDir();
}

std::string VersionText() {
  return std::string("grocer ") + GROCER_VERSION;
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves `i` onto the value, so the loop's own increment then lands on the next flag. The value
    // is taken whatever it looks like, leading dashes included. `flag` was bound before `i` moves
    // and still names the flag in later messages.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      cl.headless = true;
    } else if (flag == "--autoplay") {
      cl.autoplay = true;
    } else if (flag == "--cheats") {
      cl.cheats = true;
    } else if (flag == "--skip-boot") {
      cl.skipBoot = true;
    } else if (flag == "--intro") {
      cl.intro = true;
    } else if (flag == "--version") {
      cl.version = true;
    } else if (flag == "--help" || flag == "-h") {
      cl.help = true;
    } else if (flag == "--data-dir") {
      if (!value(v)) return std::nullopt;
      cl.dataDir = v;
    } else if (flag == "--assets") {
      if (!value(v)) return std::nullopt;
      cl.assetsDir = v;
    } else if (flag == "--report") {
      if (!value(v)) return std::nullopt;
      cl.reportFile = v;
    } else if (flag == "--remote-config-url") {
      if (!value(v)) return std::nullopt;
      // Assignment sets the optional even for an empty argument, which keeps an explicit empty URL
      // apart from a flag that was not given.
      cl.remoteConfigUrl = v;
    } else if (flag == "--analytics-url") {
      if (!value(v)) return std::nullopt;
      cl.analyticsUrl = v;
    } else if (flag == "--max-fps") {
      if (!value(v)) return std::nullopt;
      int fps = 0;
      // The sign needs its own check because int parsing accepts "-5"; 0 passes and means
      // unlimited. "59.9" fails, as parsing stops at the point.
      if (!ParseNumber(v, fps) || fps < 0) {
        error = "--max-fps takes a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      cl.maxFps = fps;
    } else if (flag == "--language") {
      if (!value(v)) return std::nullopt;
      cl.language = v;
    } else if (flag == "--quality") {
      if (!value(v)) return std::nullopt;
      int level = 0;
      if (!ParseNumber(v, level) || level < 0 || level > 4) {
        error = "--quality takes a level from 0 to 4, not \"" + v + "\"";
        return std::nullopt;
      }
      cl.quality = level;
    } else if (flag == "--screenshot") {
      if (!value(v)) return std::nullopt;
      cl.screenshotFile = v;
    } else if (flag == "--seed") {
      if (!value(v)) return std::nullopt;
      // The seed is unsigned, so from_chars itself refuses "-1" and no range check is needed.
      if (!ParseNumber(v, cl.seed)) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (flag == "--seconds") {
      if (!value(v)) return std::nullopt;
      double s = 0;
      // from_chars reads "inf" and "nan" as valid doubles, and nan does not compare as below 0, so
      // isfinite has to rule them out. "1e3" passes as 1000.
      if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
        error = "--seconds takes a number of seconds, not \"" + v + "\"";
        return std::nullopt;
      }
      cl.seconds = s;
    } else if (flag == "--days") {
      if (!value(v)) return std::nullopt;
      int d = 0;
      if (!ParseNumber(v, d) || d < 0) {
        error = "--days takes a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      cl.days = d;
    } else {
      error = "unknown flag \"" + flag + "\"";
      return std::nullopt;
    }
  }
  // Filled in after the loop, so the default is worked out only when no folder was given; an empty
  // --data-dir value gets it too.
  if (cl.dataDir.empty()) cl.dataDir = DefaultDataDir();
  return cl;
}

}  // namespace grocer
