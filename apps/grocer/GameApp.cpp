#include "apps/grocer/GameApp.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "apps/grocer/UserDirs.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/MemoryAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/crash/CrashLog.h"
#include "engine/json/Json.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/Window.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/QualityProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Camera.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/remoteconfig/RemoteConfigService.h"
#include "src/autoplay/AutoPlaySetup.h"
#include "src/autoplay/AutoPlayStats.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameSetup.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/AdsRunStats.h"
#include "src/tern_library/ads/AdsServicesLink.h"
#include "src/tern_library/services/RemoteConfig.h"

namespace grocer {

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) {
  interrupted = 1;
}

// A level-up panel or another pause can stop the game clock for good in an unattended run; give
// up once real time is far past what the requested game time should take.
constexpr double kStallFactor = 10.0;
constexpr double kStallGraceSeconds = 60.0;
// Game seconds a day of play takes at most (08:00 to midnight, the store emptying, the report),
// for the same guard on --days.
constexpr double kDaySeconds = 1200.0;

/// The process's peak resident memory (VmHWM) in megabytes, or -1 where the system does not say.
double PeakMemoryMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) {
      const double kb = std::strtod(line.c_str() + 6, nullptr);
      return std::round(kb / 1024.0 * 10) / 10;
    }
  return -1;
}
}  // namespace

GameApp::GameApp(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

GameApp::~GameApp() = default;

bool GameApp::Prepare(int& exitCode) {
  std::string holder;
  lock_ = DataDirLock::Take(commandLine_.dataDir, holder);
  if (!lock_) {
    std::fprintf(stderr, "grocer: the data folder %s is in use by %s; only one game can play on it\n",
                 commandLine_.dataDir.c_str(), holder.c_str());
    exitCode = 2;
    return false;
  }
  const std::filesystem::path state = StateDir(commandLine_.dataDir);
  logFile_ = engine::LogFile::Open(state / "grocer.log");
  const std::filesystem::path crashed = engine::TakePreviousCrashLog(state);
  engine::InstallCrashLog(state, GROCER_VERSION);
  if (!crashed.empty()) {
    engine::LogWarning("the last run crashed; what it left is in {}", crashed.string());
    std::fprintf(stderr, "grocer: the last run crashed; its crash log is %s\n", crashed.c_str());
  }
  return true;
}

bool GameApp::Boot() {
  engine::EngineOptions options;
  options.assetsDir = commandLine_.assetsDir.empty() ? AssetsDir() : commandLine_.assetsDir;
  options.dataDir = commandLine_.dataDir;
  options.seed = commandLine_.seed;
  options.headless = commandLine_.headless;
#ifdef GROCER_DEVELOPMENT
  options.developerTools = true;
#else
  options.developerTools = commandLine_.cheats;
#endif
  engine::LogInfo("assets from {}", options.assetsDir.string());
  engine_ = std::make_unique<engine::Engine>(options);
  if (auto* sqlite = dynamic_cast<engine::SqlitePrefBackend*>(&engine_->prefs().backend()); sqlite && sqlite->busy()) {
    // Playing on would start a fresh game over a save that could not be read.
    std::fprintf(stderr, "grocer: the save %s is locked by another program; try again once it lets go\n",
                 sqlite->file().c_str());
    return false;
  }
  engine::DesktopSettings::Of(*engine_).Load(ConfigDir(commandLine_.dataDir) / "settings.json");
  if (commandLine_.remoteConfigUrl) sdk::RemoteConfigService::Of(*engine_).SetUrl(*commandLine_.remoteConfigUrl);
  if (commandLine_.analyticsUrl) sdk::AnalyticsService::Of(*engine_).SetCollectorUrl(*commandLine_.analyticsUrl);
  Game::Scripts::RegisterGameComponents();
  if (commandLine_.autoplay) Game::Scripts::AutoPlay::EnableAutoPlay(*engine_);
  std::string error;
  if (!Game::Scripts::StartLanguage(*engine_, commandLine_.language, error)) {
    engine::LogError("cannot start: {}", error);
    return false;
  }
  // The ads run on the sandbox services from the first scene on, with the built-in documents
  // until remote ones arrive.
  Tern_Library::NET::AdsManager::Preload();
  Tern_Library::NET::AdsServicesLink::Connect();
  // Remote documents go to the facade as they arrive; a new network document takes effect at the
  // next start, since the tier already runs.
  using Tern_Library::NET::AdsManager;
  Tern_Library::NET::RemoteConfig::adsFacade = {AdsManager::InitDataNetwork, AdsManager::InitAdsConfig,
                                                AdsManager::InitMediation};
  const char* first = commandLine_.intro      ? Game::Scripts::IntroSceneName()
                      : commandLine_.skipBoot ? Game::Scripts::GameplaySceneName()
                                              : Game::Scripts::BootSceneName();
  if (!engine_->scenes().LoadSceneNow(first)) {
    engine::LogError("cannot start: the scene \"{}\" is missing", first);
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
    if (days && *days != lastDay_) {
      lastDay_ = *days;
      lastDayAt_ = time.unscaledTime();
    }
    if (time.unscaledTime() - lastDayAt_ > kDaySeconds * kStallFactor + kStallGraceSeconds) {
      engine::LogWarning("day {} has not ended in {:.0f} s of real time; stopping", lastDay_,
                         time.unscaledTime() - lastDayAt_);
      return true;
    }
  }
  return false;
}

int GameApp::Run() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  startedAt_ = std::chrono::steady_clock::now();
  int exitCode = 0;
  if (!Prepare(exitCode)) return exitCode;
  if (!Boot()) return 1;
  if (commandLine_.days && !Game::Scripts::CompletedDays(*engine_)) {
    // The day count exists only once the gameplay scene runs; checked again every frame.
    engine::LogInfo("running until {} days are completed", *commandLine_.days);
  }
  return commandLine_.headless ? RunHeadless() : RunWindow();
}

int GameApp::RunHeadless() {
  if (!commandLine_.screenshotFile.empty()) engine::LogWarning("no window: no screenshot will be taken");
  while (!LimitReached()) engine_->Step();
  Finish();
  return WriteReport() ? 0 : 1;
}

int GameApp::RunWindow() {
  std::string error;
  auto& desktop = engine::DesktopSettings::Of(*engine_);
  engine::Window::Settings settings;
  settings.vsync = desktop.values().vsync;
  settings.fullscreen = desktop.values().fullscreen;
  if (commandLine_.maxFps) {
    desktop.HoldFrameRateForRun(*commandLine_.maxFps);
    // Unlimited frames measure what the machine can draw: no waiting for the display either.
    if (*commandLine_.maxFps == 0) settings.vsync = false;
  }
  auto window = engine::Window::Open(settings, error);
  if (!window) {
    engine::LogWarning("no display available ({}); running the headless game instead", error);
    commandLine_.headless = true;
    return RunHeadless();
  }
  // Declared after the window so it goes first, while its GL context is still there.
  auto renderer = engine::Renderer::Create(*engine_, error);
  if (!renderer) {
    engine::LogWarning("cannot draw here ({}); running the headless game instead", error);
    renderer.reset();
    window.reset();
    commandLine_.headless = true;
    return RunHeadless();
  }
  // The UI draws over the 3D frame; without it the game still plays, unseen HUD and all.
  auto ui = engine::UiRenderer::Create(*engine_, error);
  if (!ui) engine::LogError("cannot draw the UI: {}", error);
  std::unique_ptr<engine::DevOverlay> overlay;
  if (ui) {
    overlay = std::make_unique<engine::DevOverlay>(*engine_, *ui);
    window->SetInputTap(overlay.get());
  }
  engine_->device().screenWidth = window->pixelWidth();
  engine_->device().screenHeight = window->pixelHeight();
  // Without a usable audio driver the game plays on, silent.
  auto& audio = engine_->RequireService<engine::AudioService>();
  audio.SetDevice(std::make_unique<engine::SdlAudioDevice>());
  if (commandLine_.quality) engine_->device().qualityLevel = *commandLine_.quality;
  // The level the player chose in the settings stands; only a first start measures one.
  bool qualityChosen = commandLine_.quality.has_value() || desktop.values().quality.has_value();
  // The settings panel's v-sync and fullscreen switches reach the window at once.
  bool windowFullscreen = window->fullscreen();
  const int windowListener = desktop.onChanged.AddListener([&] {
    if (window->vsync() != desktop.values().vsync && commandLine_.maxFps != 0) window->SetVsync(desktop.values().vsync);
    if (windowFullscreen != desktop.values().fullscreen) {
      window->SetFullscreen(desktop.values().fullscreen);
      windowFullscreen = desktop.values().fullscreen;
    }
  });
  std::vector<double> frameMs;
  const auto loopStart = std::chrono::steady_clock::now();
  auto last = loopStart;
  for (;;) {
    const bool open = window->PumpEvents(*engine_);
    // F11 switches fullscreen in the window; the setting follows it.
    if (window->fullscreen() != windowFullscreen) {
      windowFullscreen = window->fullscreen();
      desktop.SetFullscreen(windowFullscreen);
    }
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    if (now != loopStart) frameMs.push_back(dt * 1000.0);
    last = now;
    engine_->Step(dt);  // draws in the Render phase
    // The default quality is measured on the first frame that shows the store.
    if (!qualityChosen && engine::Camera::Main()) {
      qualityChosen = true;
      engine::QualityProbe::PickLevel(*engine_, *renderer, [&] { window->Present(); });
      last = std::chrono::steady_clock::now();
    }
    // The frame just drawn is the last one when the window closed or a limit is reached; it is
    // read back before Present, while the back buffer still holds it.
    const bool lastFrame = !open || LimitReached();
    if (window->TakeScreenshotRequest()) SaveScreenshot(*renderer, ScreenshotPath());
    if (lastFrame && !commandLine_.screenshotFile.empty()) SaveScreenshot(*renderer, commandLine_.screenshotFile);
    window->Present();
    if (lastFrame) break;
    window->PaceFrame(engine_->device().targetFrameRate);
  }
  window->SetInputTap(nullptr);
  desktop.onChanged.RemoveListener(windowListener);
  const double loopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
  windowFrames_ = WindowFrameStats::From(frameMs, loopSeconds);
  Finish();
  // SDL's audio goes down with the window.
  audio.SetDevice(std::make_unique<engine::MemoryAudioDevice>());
  return WriteReport() ? 0 : 1;
}

std::filesystem::path GameApp::ScreenshotPath() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char name[64];
  std::strftime(name, sizeof name, "grocer-%Y%m%d-%H%M%S.png", &local);
  return PicturesDir(commandLine_.dataDir) / name;
}

void GameApp::SaveScreenshot(const engine::Renderer& renderer, const std::filesystem::path& path) const {
  std::string error;
  if (!renderer.SaveScreenshot(path, error)) engine::LogError("screenshot: {}", error);
}

GameApp::WindowFrameStats GameApp::WindowFrameStats::From(std::vector<double> frameMs, double seconds) {
  WindowFrameStats stats;
  stats.fps = seconds > 0 ? static_cast<double>(frameMs.size() + 1) / seconds : 0;
  if (frameMs.empty()) return stats;
  const auto percentile = [&frameMs](double p) {
    const size_t i = std::min(frameMs.size() - 1, static_cast<size_t>(p * static_cast<double>(frameMs.size())));
    std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(i), frameMs.end());
    return frameMs[i];
  };
  stats.frameMsP50 = percentile(0.5);
  stats.frameMsP99 = percentile(0.99);
  return stats;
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
  if (windowFrames_) {
    const auto rounded = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    report.Set("fps", rounded(windowFrames_->fps));
    report.Set("frameMsP50", rounded(windowFrames_->frameMsP50));
    report.Set("frameMsP99", rounded(windowFrames_->frameMsP99));
  }
  report.Set("peakMemoryMB", PeakMemoryMB());
  const auto& sound = engine_->RequireService<engine::AudioService>().stats();
  engine::Json audio = engine::Json::MakeObject();
  audio.Set("clipsPlayed", static_cast<int64_t>(sound.clipsPlayed));
  audio.Set("voicesPeak", static_cast<int64_t>(sound.voicesPeak));
  report.Set("audio", std::move(audio));
  report.Set("ads", Tern_Library::NET::AdsManager::Stats().ToJson());
  Game::Scripts::FillRunReport(*engine_, report);
  Game::Scripts::AutoPlay::FillAutoPlayReport(*engine_, report);
  std::error_code ec;
  if (commandLine_.reportFile.has_parent_path())
    std::filesystem::create_directories(commandLine_.reportFile.parent_path(), ec);
  std::ofstream out(commandLine_.reportFile);
  out << report.Dump(2) << "\n";
  // A full device only refuses the text when it is flushed.
  out.close();
  if (out.fail()) {
    engine::LogError("cannot write the report to {}", commandLine_.reportFile.string());
    return false;
  }
  return true;
}

}  // namespace grocer
