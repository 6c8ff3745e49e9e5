/*
 * Turns each sound operation into a lookup of its sound asset by resource name, followed by a play
 * or stop on that asset. Sounds of one clip go through the shared Play helper. Footsteps use a
 * playlist asset and the playFoodAud flag, so repeated start calls do not send the playlist back
 * to its first entry.
 */
#include "src/tern_library/audio/AudioManager.h"

#include "src/tern_library/audio/PlayAudioChannelSO.h"
#include "src/tern_library/audio/PlayListAudioChannelSO.h"

namespace Tern_Library::Audio {

AudioManager* AudioManager::Ins() {
  return Common::LoadSource::LoadObject<AudioManager>(AssetName);
}

void AudioManager::Play(const std::string& sound) {
  if (auto* s = Sound<PlayAudioChannelSO>(sound)) s->Play();
}

void AudioManager::PlayBackgroundMusic() {
  Play(backgroundMusic);
}

void AudioManager::StopBackgroundMusic() {
  if (auto* s = Sound<PlayAudioChannelSO>(backgroundMusic)) s->Stop();
}

void AudioManager::PlayAudClick() {
  Play(clickAud);
}
void AudioManager::PlayAudCheckOutSuccess() {
  Play(checkOutSuccessAud);
}
void AudioManager::PlayAudCheckOutFail() {
  Play(checkOutFailAud);
}
void AudioManager::PlayAudClickNumber() {
  Play(clickNumber);
}
void AudioManager::PlayAudThrowItem() {
  Play(throwItem);
}
void AudioManager::PlayPlaceItem() {
  Play(placeItem);
}
void AudioManager::PlayOpenBox() {
  Play(openbox);
}
void AudioManager::PlayCoin() {
  Play(coin);
}
void AudioManager::PlayMoney() {
  Play(money);
}
void AudioManager::PlayNoti() {
  Play(noti);
}
void AudioManager::PlayShipNoti() {
  Play(shipNoti);
}

void AudioManager::PlayFootAud() {
  if (playFoodAud) return;
  if (auto* steps = Sound<PlayListAudioChannelSO>(footAud)) steps->Play();
  // Set even when the playlist asset was not found, so a missing asset is looked up once per start
  // and not on every call until StopFootAud.
  playFoodAud = true;
}

void AudioManager::StopFootAud() {
  if (!playFoodAud) return;
  if (auto* steps = Sound<PlayListAudioChannelSO>(footAud)) steps->Stop();
  playFoodAud = false;
}

}  // namespace Tern_Library::Audio
