#pragma once
// Brings the network, ads and custom (tuning) documents to the game at start-up. The values come
// from the remote configuration service; the last values read are stored in the preference store
// under their keys and are the defaults of the next start, and a first start falls back to the
// built-in documents (NetConfigsSO). It also checks the service platform, which the analytics
// calls wait for.
//
// Order: Start checks the platform; InitializeRemoteConfig (called by the attribution step once
// the player's source is known) sets the defaults and fetches; every fetch outcome ends in
// reading the eleven values, running OnAllJsonsComplete, handing the network document to the ads
// facade, storing the values and setting isDataFetched. The attribution step then picks the
// source's variants, applies the ads document and runs OnFetchComplete. A scene that wants the
// values therefore holds both RemoteConfig and AdjustManager; the boot waits with
// WhenDataFetched. With no URL set the fetch fails at once and the stored or built-in documents
// are read in the same frame.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "sdk/remoteconfig/RemoteConfigService.h"
#include "sdk/remoteconfig/ServicePlatform.h"

namespace Tern_Library::NET {

class RemoteConfig : public engine::Component {
 public:
  /// The eleven keys, in the order they are read; the same names on the service and in storage.
  static constexpr std::array<const char*, 11> kKeys = {
      "dataNetwork",        "ads_config",    "ads_config_google",    "ads_config_applovin",    "ads_config_mtg",
      "ads_config_unity",   "custom_config", "custom_config_google", "custom_config_applovin", "custom_config_mtg",
      "custom_config_unity"};

  /// Where the documents go in the ads facade; the wiring of the facade sets these.
  struct AdsFacadeCalls {
    std::function<void(const std::string&)> InitDataNetwork;
    std::function<void(const std::string&)> InitAdsConfig;
    std::function<void()> InitMediation;
  };

  /// The instance, or null.
  static RemoteConfig* Ins() { return _ins.get(); }
  /// Run once the chosen ads document has been applied (the tuning record listens here).
  static inline engine::ListenerList<> OnFetchComplete;
  /// Run once all eleven values have been read.
  static inline engine::ListenerList<> OnAllJsonsComplete;
  static inline AdsFacadeCalls adsFacade;

  bool isDataFetched = false;
  bool isFirebaseInitialized = false;
  /// The platform check has answered, whatever it said.
  bool dependencyChecked = false;
  sdk::DependencyStatus dependencyStatus = sdk::DependencyStatus::UnavailableOther;
  std::string data_network;
  std::string ads_config;
  std::string ads_config_google;
  std::string ads_config_applovin;
  std::string ads_config_mtg;
  std::string ads_config_unity;
  std::string custom_config;
  std::string custom_config_google;
  std::string custom_config_applovin;
  std::string custom_config_mtg;
  std::string custom_config_unity;
  /// Lines for the debug overlay, oldest first.
  std::vector<std::string> overlayLines;

  /// Sets the defaults and starts the fetch.
  void InitializeRemoteConfig();
  /// Whether the values have been read, whatever the fetch's outcome (the boot's "configuration
  /// fetched").
  bool IsDataFetched() const { return isDataFetched; }
  /// Runs `done` on the main thread once the values have been read: at once when they already
  /// are, else in the frame they are. A caller that may be gone by then captures a Ref to itself.
  void WhenDataFetched(std::function<void()> done);
  /// No source was detected: applies the generic ads document and runs OnFetchComplete.
  void CannotDetectUserFetchComplete();
  /// Hands `ads_config` to the facade, starts mediation and runs OnFetchComplete.
  void ApplyAdsAndComplete();
  /// The field that holds a key's value (one of kKeys); null for other keys.
  std::string* Field(std::string_view key);

  /// Nothing is set in the scene.
  template <class V>
  void VisitFields(V&) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// The analytics journal commits what it holds when the application pauses or quits.
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

 private:
  void OnFetched(sdk::TaskStatus status);
  void RefrectProperties();
  void Overlay(std::string line);

  static inline engine::Ref<RemoteConfig> _ins;
  bool duplicate_ = false;
  std::vector<std::function<void()>> fetchedWaiters_;
};

}  // namespace Tern_Library::NET
