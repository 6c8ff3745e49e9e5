#pragma once
// One native ad at a time for a panel of the game's own widgets. It loads from up to three unit
// ids (high floor, medium floor, no floor) in turn; after a full failed pass it waits 30 game
// seconds and starts again at the high floor. A shown ad is refreshed after timeDestroy seconds
// (never when that is 0), and finishing a panel preloads the next ad. Load results reach it
// through the facade's hand-off queue; paid impressions go to the facade's listeners.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "sdk/ads/AdmobNativeAd.h"
#include "src/tern_library/ads/NetworkInfor.h"

namespace Tern_Library::NET::Native_custom {

class NativeUIManager;

class NativeManager : public engine::Component {
 public:
  static constexpr float kReloadSeconds = 30;

  std::string hiId, meId, allId;
  float timeDestroy = 0;
  bool isEnableAd = false;
  bool isShowing = false;
  float refreshTimer = 0;
  bool enableRefreshTimer = false;
  bool ableAdsButNotShow = false;
  bool isBanner = false;
  int _currentRequestOrder = 0;
  std::string _currentId;
  bool _isLoadingNativeAds = false;
  bool _isLoadingAgainWhenFail = false;
  float _reloadTimer = 0;
  bool debuggable = false;

  template <class V>
  void VisitFields(V& v) {
    v("debuggable", debuggable);
  }

  virtual void Init(const NativeInfor& infor);
  /// Shows the held ad in `ui`; without one, asks for one and remembers nothing.
  void ShowNative(NativeUIManager* ui);
  void FinishNative();
  /// An ad is held; without one, asks for one.
  bool CheckNative();
  void RequestNativeAd();
  const std::shared_ptr<sdk::AdmobNativeAd>& nativeAd() const { return _nativeAd; }

  void Update() override;

 protected:
  /// Every id failed; nothing here.
  virtual void LoadFailAllNA() {}
  virtual void DisplayNativeOnScreen();
  engine::Ref<NativeUIManager> _currentNativeUI;

 private:
  void ResetState();
  void DestroyAd();
  void OnLoaded(const std::shared_ptr<sdk::AdmobNativeAd>& ad, const std::optional<sdk::AdError>& error);
  void OnPaid(const sdk::AdValue& value);
  void StartRefreshTimer();

  std::shared_ptr<sdk::AdmobNativeAd> _nativeAd;
};

}  // namespace Tern_Library::NET::Native_custom
