#pragma once
// The break interstitial: a countdown that asks for an interstitial ("tern_break_ads") after the
// ads document's breakAd.timeShow seconds without a full-screen ad, with a warning
// breakAd.notiBeforeBreakAd seconds before for the user interface. Every interstitial or rewarded
// ad a tier shows starts it again; when the break ad finds no interstitial ready, the countdown
// stays ended until the next full-screen ad. It counts real time unless the settings say game
// time, and stands still while paused.
#include "engine/core/ListenerList.h"
#include "engine/scene/Component.h"

namespace Tern_Library::NET {

class BreakAdsInterstitial final : public engine::Component {
 public:
  static BreakAdsInterstitial* Ins();

  static inline engine::ListenerList<> OnStartCountdown;
  /// The warning point: the argument is the seconds left.
  static inline engine::ListenerList<int> OnBreakAdsFAComing;
  static inline engine::ListenerList<> OnPause;
  /// Resumed: whether the warning already ran, and the seconds left when it did (else 0).
  static inline engine::ListenerList<bool, float> OnResume;

  /// (Re)starts the countdown; nothing with remove-ads, interstitials off or break ads off.
  void WaitToShow();
  bool IsPause() const { return isPause; }
  void SetIsPause(bool pause);
  /// The countdown runs.
  bool counting() const { return static_cast<bool>(wait); }

  float timer = 0;
  float timeToNoti = 0;
  bool isCallNoti = false;
  bool isPause = false;

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Countdown();

  engine::RoutineHandle wait;
  bool duplicate_ = false;
};

}  // namespace Tern_Library::NET
