/*
 * Puts the ad components into the global registry by name, then has the common library register
 * its own. The facade and the native camera get the early order and everything else the default
 * one, so those two come ahead of the tiers, managers and panel parts.
 */
#include "src/tern_library/ads/AdsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "sdk/ads/TestAdPresenter.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/ads/BreakAdsInterstitial.h"
#include "src/tern_library/ads/CheckReadyRewardBtn.h"
#include "src/tern_library/ads/Level3AdMediation.h"
#include "src/tern_library/ads/OpenAppAdAdmob.h"
#include "src/tern_library/ads/native/NativeBannerManager.h"
#include "src/tern_library/ads/native/NativeCamera.h"
#include "src/tern_library/ads/native/NativeUIElements.h"
#include "src/tern_library/ads/native/NativeUIManager.h"
#include "src/tern_library/common/CommonComponents.h"

namespace Tern_Library::NET {

void RegisterAdsComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // The facade's name stands for the whole set: it is the first one registered below, so finding
  // it means an earlier call got here, and nothing is registered twice. A type added to this
  // function needs no check of its own.
  if (r.Find("AdsManager")) return;
  using engine::ExecutionOrder::kDefault;
  using engine::ExecutionOrder::kEarly;
  // The facade wakes before its tiers and managers, which read it when they start.
  r.Register<AdsManager>("AdsManager", kEarly);
  // Registry names leave out the C++ namespace, so the tiers and the native types share one flat
  // set of names with all other components.
  r.Register<Ads_core::Level1AdMediation>("Level1AdMediation", kDefault);
  r.Register<Ads_core::Level2AdMediation>("Level2AdMediation", kDefault);
  r.Register<Ads_core::Level3AdMediation>("Level3AdMediation", kDefault);
  r.Register<OpenAppAdAdmob>("OpenAppAdAdmob", kDefault);
  r.Register<BreakAdsInterstitial>("BreakAdsInterstitial", kDefault);
  r.Register<CheckReadyRewardBtn>("CheckReadyRewardBtn", kDefault);
  using namespace Native_custom;
  r.Register<NativeManager>("NativeManager", kDefault);
  r.Register<NativeBannerManager>("NativeBannerManager", kDefault);
  // Early, so that it comes before the native managers and panel parts at the default order.
  r.Register<NativeCamera>("NativeCamera", kEarly);
  r.Register<NativeUIManager>("NativeUIManager", kDefault);
  r.Register<NativeUIHeadLine>("NativeUIHeadLine", kDefault);
  r.Register<NativeUIBody>("NativeUIBody", kDefault);
  r.Register<NativeUIActionToCall>("NativeUIActionToCall", kDefault);
  r.Register<NativeUIAdvertiser>("NativeUIAdvertiser", kDefault);
  r.Register<NativeUIPrice>("NativeUIPrice", kDefault);
  r.Register<NativeUIStore>("NativeUIStore", kDefault);
  r.Register<NativeUIStar>("NativeUIStar", kDefault);
  r.Register<NativeUIIcon>("NativeUIIcon", kDefault);
  r.Register<NativeUIAdChoice>("NativeUIAdChoice", kDefault);
  r.Register<NativeUIImages>("NativeUIImages", kDefault);
  r.Register<sdk::TestAdPresenter>("TestAdPresenter", kDefault);
  // The facade hangs under the library's hub.
  Common::RegisterCommonComponents();
}

}  // namespace Tern_Library::NET
