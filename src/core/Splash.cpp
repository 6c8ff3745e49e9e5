#include "src/core/Splash.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/app/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/ui/Image.h"
#include "src/core/PlayerDataPref.h"
#include "src/tern_library/audio/AudioPlayer.h"
#include "src/tern_library/common/LoadSceneManager.h"
#include "src/tern_library/services/AdjustManager.h"
#include "src/tern_library/services/RemoteConfig.h"

namespace Game::Scripts {

std::function<bool()> Splash::isDataFetched = [] {
  // The attribution step picks the source's documents after the values are read, and the
  // tuning is applied from those: the gameplay scene waits for that step when it runs.
  if (const auto* attribution = Tern_Library::NET::AdjustManager::Ins()) return attribution->completed;
  const auto* config = Tern_Library::NET::RemoteConfig::Ins();
  return !config || config->isDataFetched;
};

namespace {
// The bar stops short of full until the configuration is in.
constexpr float kBarBeforeData = 0.9f;
}  // namespace

void Splash::Awake() {
  FixFrameRate();
}

void Splash::FixFrameRate() {
  // 60 frames a second unless the player capped it otherwise in the desktop settings, or the run
  // holds its own rate.
  engine().device().targetFrameRate = engine::DesktopSettings::Of(engine()).frameRate();
}

void Splash::Start() {
  if (const int language = PlayerDataPref::Language(); language >= 0)
    engine().RequireService<engine::Localization>().SelectLanguage(language);
  // Numbers, money and dates are formatted as en-US by the engine's number format everywhere.
  FixFrameRate();
  AudStatus("MUSIC", PlayerDataPref::Music());
  AudStatus("SOUND", PlayerDataPref::FxValue());
  StartRoutine(Wait());
}

void Splash::Update() {
  if (loading_) return;
  waited_ += time().deltaTime();
  if (engine::Image* bar = loadingBar.get()) {
    const float share = minimumSeconds > 0 ? std::min(1.0f, waited_ / minimumSeconds) : 1.0f;
    bar->SetFillAmount(isDataFetched() ? share : std::min(share, kBarBeforeData));
  }
}

void Splash::AudStatus(const std::string& typeName, bool status) {
  auto* player = Tern_Library::Audio::AudioPlayer::Ins();
  const auto* type = player && player->setting ? player->setting->GetAudioType(typeName) : nullptr;
  if (!type) {
    engine::LogError("CANNOT FIND TYPE: {}", typeName);
    return;
  }
  if (engine::AudioMixer* mixer = engine().RequireService<engine::AudioService>().Mixer(type->audioMixer))
    mixer->SetFloat("V_" + typeName, status ? kOnDb : kOffDb);
}

engine::Routine Splash::Wait() {
  co_await engine::WaitSeconds{minimumSeconds};
  // Polled each frame: the configuration answers on the main thread, between frames.
  while (!isDataFetched()) co_await engine::NextFrame{};
  OnLoadingComplete();
}

void Splash::OnLoadingComplete() {
  if (loading_) return;
  loading_ = true;
  if (engine::Image* bar = loadingBar.get()) bar->SetFillAmount(1);
  if (auto* loader = Tern_Library::Common::LoadSceneManager::Instance())
    loader->LoadScene(sceneName, loadAnimation, {}, Tern_Library::Common::LoadType::LoadSceneAnim);
  else
    engine::LogError("{}: no scene loader; \"{}\" cannot be loaded", node().path(), sceneName);
}

}  // namespace Game::Scripts
