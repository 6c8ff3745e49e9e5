#pragma once
// Wires the engine and the game together and runs it, in a window or headless.
#include <chrono>
#include <memory>

#include "apps/grocer/CommandLine.h"

namespace engine {
class Engine;
}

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

  CommandLine commandLine_;
  std::unique_ptr<engine::Engine> engine_;
  std::chrono::steady_clock::time_point startedAt_;
  double wallSeconds_ = 0;
};

}  // namespace grocer
