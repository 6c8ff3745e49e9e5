#pragma once
// Wires the engine and the game together and runs it, in a window or headless.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "apps/grocer/CommandLine.h"
#include "apps/grocer/DataDirLock.h"

namespace engine {
class Engine;
class LogFile;
class Renderer;
}  // namespace engine

namespace grocer {

class GameApp {
 public:
  explicit GameApp(CommandLine commandLine);
  ~GameApp();
  /// Runs until the limits of the command line (or the window closes); the process exit code.
  int Run();

 private:
  bool Boot();
  bool LimitReached() const;
  int RunHeadless();
  int RunWindow();
  void Finish();
  bool WriteReport() const;
  /// Takes the data folder, opens the log file, installs the crash log; false (with the exit
  /// code in `exitCode`) when the program must not go on.
  bool Prepare(int& exitCode);
  /// Where F12 screenshots go: <pictures>/grocer-<time>.png.
  std::filesystem::path ScreenshotPath() const;
  void SaveScreenshot(const engine::Renderer& renderer, const std::filesystem::path& path) const;

  /// Frame pacing of a window run, for the report.
  struct WindowFrameStats {
    double fps = 0;
    double frameMsP50 = 0;
    double frameMsP99 = 0;
    static WindowFrameStats From(std::vector<double> frameMs, double seconds);
  };

  CommandLine commandLine_;
  std::optional<DataDirLock> lock_;
  std::unique_ptr<engine::LogFile> logFile_;
  std::unique_ptr<engine::Engine> engine_;
  std::chrono::steady_clock::time_point startedAt_;
  double wallSeconds_ = 0;
  std::optional<WindowFrameStats> windowFrames_;
  // The day count last seen and when (real seconds), for the --days stall guard.
  mutable int lastDay_ = -1;
  mutable double lastDayAt_ = 0;
};

}  // namespace grocer
