#pragma once
// The game's sound catalogue: the asset "Audio Manager" names the sound asset of every sound
// (resources of the kinds PlayAudioChannelSO and PlayListAudioChannelSO), with one operation per
// sound. An empty name, or a sound asset that is missing, plays nothing.
#include <string>

#include "src/tern_library/common/LoadSource.h"

namespace Tern_Library::Audio {

class PlayAudioChannelSO;
class PlayListAudioChannelSO;

class AudioManager {
 public:
  static constexpr const char* AssetName = "Audio Manager";

  /// The asset of the running engine, loaded on first use; null (logged) when it is missing.
  static AudioManager* Ins();

  // Resource names of the sound assets.
  std::string backgroundMusic;
  std::string clickAud;
  std::string checkOutSuccessAud;
  std::string checkOutFailAud;
  /// A keypad key, and a product scanned.
  std::string clickNumber;
  std::string throwItem;
  std::string placeItem;
  std::string openbox;
  std::string coin;
  std::string money;
  /// A reward box arrived.
  std::string noti;
  /// A delivery arrived.
  std::string shipNoti;
  /// The footstep playlist.
  std::string footAud;
  /// The footstep playlist runs.
  bool playFoodAud = false;

  /// The sound asset named `name` (a field of this asset); null when empty or missing.
  template <class T>
  static T* Sound(const std::string& name) {
    return name.empty() ? nullptr : Common::LoadSource::LoadObject<T>(name);
  }

  void PlayBackgroundMusic();
  void StopBackgroundMusic();
  void PlayAudClick();
  void PlayAudCheckOutSuccess();
  void PlayAudCheckOutFail();
  void PlayAudClickNumber();
  void PlayAudThrowItem();
  void PlayPlaceItem();
  void PlayOpenBox();
  /// The direct plays of the coin, money and notification sounds.
  void PlayCoin();
  void PlayMoney();
  void PlayNoti();
  void PlayShipNoti();
  /// Starts the footsteps unless they already run.
  void PlayFootAud();
  /// Stops the footsteps when they run.
  void StopFootAud();

  template <class V>
  void VisitFields(V& v) {
    v("backgroundMusic", backgroundMusic);
    v("clickAud", clickAud);
    v("checkOutSuccessAud", checkOutSuccessAud);
    v("checkOutFailAud", checkOutFailAud);
    v("clickNumber", clickNumber);
    v("throwItem", throwItem);
    v("placeItem", placeItem);
    v("openbox", openbox);
    v("coin", coin);
    v("money", money);
    v("noti", noti);
    v("shipNoti", shipNoti);
    v("footAud", footAud);
  }

 private:
  static void Play(const std::string& sound);
};

}  // namespace Tern_Library::Audio
