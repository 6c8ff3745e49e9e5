#include "apps/grocer/GameApp.h"

#include <cmath>
#include <csignal>
#include <fstream>
#include <thread>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Window.h"
#include "src/core/GameComponents.h"
#include "src/core/GameSetup.h"

namespace grocer {

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// A level-up panel or another pause can stop the game clock for good in an unattended run; give
// up once real time is far past what the requested game time should take.
constexpr double kStallFactor = 10.0;
constexpr double kStallGraceSeconds = 60.0;
}  // namespace

GameApp::GameApp(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

GameApp::~GameApp() = default;

bool GameApp::Boot() {
  engine::EngineOptions options;
  if (!commandLine_.assetsDir.empty()) options.assetsDir = commandLine_.assetsDir;
  options.dataDir = commandLine_.dataDir;
  options.seed = commandLine_.seed;
  options.headless = commandLine_.headless;
  engine_ = std::make_unique<engine::Engine>(options);
  Game::Scripts::RegisterGameComponents();
  if (!engine_->scenes().LoadSceneNow(Game::Scripts::BootSceneName())) {
    engine::LogError("cannot start: the boot scene \"{}\" is missing", Game::Scripts::BootSceneName());
    return false;
  }
  return true;
}

bool GameApp::LimitReached() const {
  if (interrupted || engine_->quitRequested()) return true;
  const auto& time = engine_->time();
  if (commandLine_.seconds) {
    if (time.time() + 1e-9 >= *commandLine_.seconds) return true;
    if (time.unscaledTime() > *commandLine_.seconds * kStallFactor + kStallGraceSeconds) {
      engine::LogWarning("the game clock stalled; stopping after {:.0f} s of real time", time.unscaledTime());
      return true;
    }
  }
  if (commandLine_.days) {
    const auto days = Game::Scripts::CompletedDays(*engine_);
    if (days && *days >= *commandLine_.days) return true;
  }
  return false;
}

int GameApp::Run() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  startedAt_ = std::chrono::steady_clock::now();
  if (!Boot()) return 1;
  if (commandLine_.days && !Game::Scripts::CompletedDays(*engine_)) {
    // The day count exists only once the gameplay scene runs; checked again every frame.
    engine::LogInfo("running until {} days are completed", *commandLine_.days);
  }
  return commandLine_.headless ? RunHeadless() : RunWindow();
}

int GameApp::RunHeadless() {
  while (!LimitReached()) engine_->Step();
  Finish();
  return WriteReport() ? 0 : 1;
}

int GameApp::RunWindow() {
  std::string error;
  auto window = engine::Window::Open({}, error);
  if (!window) {
    engine::LogWarning("no display available ({}); running the headless game instead", error);
    commandLine_.headless = true;
    return RunHeadless();
  }
  engine_->device().screenWidth = window->pixelWidth();
  engine_->device().screenHeight = window->pixelHeight();
  auto last = std::chrono::steady_clock::now();
  while (!LimitReached()) {
    if (!window->PumpEvents(*engine_)) break;
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine_->Step(dt);
    window->Clear(0.55f, 0.7f, 0.85f);
    window->Present();
    // Without vsync (or on a virtual display) hold the target frame rate ourselves.
    const int target = engine_->device().targetFrameRate;
    if (target > 0) {
      const auto frameEnd = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(1.0 / target));
      std::this_thread::sleep_until(frameEnd);
    }
  }
  Finish();
  return WriteReport() ? 0 : 1;
}

void GameApp::Finish() {
  // Quitting saves the game, as on the phone.
  engine_->Quit();
  wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
}

bool GameApp::WriteReport() const {
  if (commandLine_.reportFile.empty()) return true;
  engine::Json report = engine::Json::MakeObject();
  report.Set("frames", static_cast<int64_t>(engine_->time().frameCount()));
  report.Set("gameSeconds", std::round(engine_->time().time() * 1e6) / 1e6);
  report.Set("wallSeconds", wallSeconds_);
  engine::Json errors = engine::Json::MakeArray();
  for (const auto& line : engine::Logger::Instance().errors()) errors.Push(line);
  report.Set("errors", std::move(errors));
  Game::Scripts::FillRunReport(*engine_, report);
  std::error_code ec;
  if (commandLine_.reportFile.has_parent_path())
    std::filesystem::create_directories(commandLine_.reportFile.parent_path(), ec);
  std::ofstream out(commandLine_.reportFile);
  out << report.Dump(2) << "\n";
  if (!out) {
    engine::LogError("cannot write the report to {}", commandLine_.reportFile.string());
    return false;
  }
  return true;
}

}  // namespace grocer
