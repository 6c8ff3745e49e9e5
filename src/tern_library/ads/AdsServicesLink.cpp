/*
 * Wires the ads facade to Firebase, purchases and the review sheet through listeners and
 * callbacks. Impressions and events flow out of AdsManager into FirebaseEvent, while a purchase or
 * a review flows in and sets AdsManager::OpenAdAction. Connect stores the listener ids that
 * Disconnect later needs.
 */
#include "src/tern_library/ads/AdsServicesLink.h"

#include <vector>

#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/services/AppReviewAndroid.h"
#include "src/tern_library/services/FirebaseEvent.h"
#include "src/tern_library/services/IAPManager.h"
#include "src/tern_library/services/RemoteConfig.h"

namespace Tern_Library::NET {

namespace {

// Ids returned by AddListener; RemoveListener needs them to find these listeners again.
struct Connection {
  int impression = 0;
  int event = 0;
  int purchase = 0;
};
Connection connection;
bool connected = false;

// Tier code sets withPosition for interstitial and rewarded impressions; banner and app-open
// impressions take the shorter form.
void ReportImpression(const AdImpression& i) {
  if (i.withPosition)
    FirebaseEvent::LogEventAdImpressionPos(i.platform, i.adsUnitName, i.adsPlacement, i.adFormat, i.adRev,
                                           i.currencyCode, i.adSource, i.adsPos, i.adsCount);
  else
    FirebaseEvent::LogEventAdImpression(i.platform, i.adsUnitName, i.adsPlacement, i.adFormat, i.adRev, i.currencyCode,
                                        i.adSource);
}

void ReportEvent(const std::string& name, const AdEventParams& params) {
  std::vector<FirebaseEvent::Parameter> parameters;
  parameters.reserve(params.size());
  for (const auto& [key, value] : params) parameters.emplace_back(key, value);
  FirebaseEvent::LogEvent(name, parameters);
}

}  // namespace

void AdsServicesLink::Connect() {
  // Without this guard a second call would send each event twice and overwrite the ids of the
  // first listeners, which could then no longer be removed.
  if (connected) return;
  connected = true;
  connection.impression = AdsManager::OnAdImpression.AddListener(ReportImpression);
  connection.event = AdsManager::OnAdEvent.AddListener(ReportEvent);
  // Asks RemoteConfig at each call, so the answer is false until its instance exists and reports
  // Firebase initialised.
  AdsManager::isAnalyticsReady = [] {
    const RemoteConfig* rc = RemoteConfig::Ins();
    return rc && rc->isFirebaseInitialized;
  };
  connection.purchase =
      IAP::IAPManager::PurchaseProductListener.AddListener([] { AdsManager::OpenAdAction = EOAAction::IAP; });
  IAR::AppReviewAndroid::MarkResumeFromReview = [] { AdsManager::OpenAdAction = EOAAction::RATE; };
}

void AdsServicesLink::Disconnect() {
  if (!connected) return;
  connected = false;
  AdsManager::OnAdImpression.RemoveListener(connection.impression);
  AdsManager::OnAdEvent.RemoveListener(connection.event);
  AdsManager::isAnalyticsReady = nullptr;
  IAP::IAPManager::PurchaseProductListener.RemoveListener(connection.purchase);
  IAR::AppReviewAndroid::MarkResumeFromReview = nullptr;
}

}  // namespace Tern_Library::NET
