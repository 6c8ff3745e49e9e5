#pragma once
// The game's sound catalogue: the asset "Audio Manager" names the clip of every sound, with one
// operation per sound.
//
// Unfinished: the library's channel player (voice pool, channels, mixer routing, fades,
// playlists) comes with the audio work. Until then each sound plays once on a voice of its own
// under the persistent scene when its clip is in the clip catalogue, and is silent otherwise.
#include <string>

#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

namespace Tern_Library::Audio {

class AudioManager {
 public:
  static constexpr const char* AssetName = "Audio Manager";

  /// The asset of the running engine, loaded on first use; null (logged) when it is missing.
  static AudioManager* Ins();

  // Clip names in the clip catalogue; empty means the sound has no clip.
  std::string backgroundMusic;
  std::string clickAud;
  std::string throwItem;
  std::string placeItem;
  std::string openbox;
  std::string checkOutSuccessAud;
  std::string checkOutFailAud;
  std::string clickNumber;
  std::string coin;
  std::string money;
  std::string noti;
  std::string shipNoti;

  void PlayBackgroundMusic();
  void StopBackgroundMusic();
  void PlayAudClick();
  void PlayAudThrowItem();
  void PlayPlaceItem();
  void PlayOpenBox();
  void PlayAudCheckOutSuccess();
  void PlayAudCheckOutFail();
  void PlayAudClickNumber();
  /// Change of less than 0.8 laid out.
  void PlayCoin();
  /// Change of 0.8 or more laid out.
  void PlayMoney();
  /// A reward box arrived.
  void PlayNoti();
  /// A delivery arrived.
  void PlayShipNoti();

  template <class V>
  void VisitFields(V& v) {
    v("backgroundMusic", backgroundMusic);
    v("clickAud", clickAud);
    v("throwItem", throwItem);
    v("placeItem", placeItem);
    v("openbox", openbox);
    v("checkOutSuccessAud", checkOutSuccessAud);
    v("checkOutFailAud", checkOutFailAud);
    v("clickNumber", clickNumber);
    v("coin", coin);
    v("money", money);
    v("noti", noti);
    v("shipNoti", shipNoti);
  }

 private:
  void Play(const std::string& clip, bool loop, const char* voiceName);
  engine::Ref<engine::AudioSource> music_;
};

}  // namespace Tern_Library::Audio
