#include "src/tern_library/audio/AudioManager.h"

#include "engine/app/SceneManager.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "src/tern_library/common/LoadSource.h"

namespace Tern_Library::Audio {

AudioManager* AudioManager::Ins() {
  return Common::LoadSource::LoadObject<AudioManager>(AssetName);
}

void AudioManager::Play(const std::string& clip, bool loop, const char* voiceName) {
  if (clip.empty()) return;
  engine::Engine* e = engine::Engine::Current();
  if (!e || !e->RequireService<engine::AudioService>().Clip(clip)) return;
  engine::Scene& hub = e->scenes().persistent();
  engine::SceneNode* node = hub.FindByName(voiceName, true);
  if (!node) node = hub.CreateNode(voiceName);
  auto* source = node->GetComponent<engine::AudioSource>();
  if (!source) {
    source = node->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  source->loop = loop;
  source->SetClip(clip);
  source->Play();
  if (loop) music_ = source;
}

void AudioManager::PlayBackgroundMusic() {
  Play(backgroundMusic, true, "Audio music");
}

void AudioManager::StopBackgroundMusic() {
  if (auto* m = music_.get()) m->Stop();
}

void AudioManager::PlayAudClick() {
  Play(clickAud, false, "Audio click");
}
void AudioManager::PlayAudThrowItem() {
  Play(throwItem, false, "Audio throw");
}
void AudioManager::PlayPlaceItem() {
  Play(placeItem, false, "Audio place");
}
void AudioManager::PlayOpenBox() {
  Play(openbox, false, "Audio box");
}

void AudioManager::PlayAudCheckOutSuccess() {
  Play(checkOutSuccessAud, false, "Audio checkout");
}
void AudioManager::PlayAudCheckOutFail() {
  Play(checkOutFailAud, false, "Audio checkout");
}
void AudioManager::PlayAudClickNumber() {
  Play(clickNumber, false, "Audio number");
}
void AudioManager::PlayCoin() {
  Play(coin, false, "Audio coin");
}
void AudioManager::PlayMoney() {
  Play(money, false, "Audio money");
}
void AudioManager::PlayNoti() {
  Play(noti, false, "Audio noti");
}
void AudioManager::PlayShipNoti() {
  Play(shipNoti, false, "Audio ship");
}

}  // namespace Tern_Library::Audio
