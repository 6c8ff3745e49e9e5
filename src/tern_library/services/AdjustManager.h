#pragma once
// The attribution step of start-up: learns from which ad network the player was acquired, turns
// it into a source order, and drives the remote configuration so that the ads and custom
// documents of that source are applied. It runs by itself from its first frame, once per start,
// and always ends in the completion step:
//
//   1. ask every frame whether the SDK is enabled (at most 7 s of game time; a SDK that never
//      says so counts as no attribution);
//   2. ask for the attribution and wait for it at most 7 s of game time ("time_out" after);
//      then wait until the service platform has answered its check;
//   3. the source order from the network name; the user property "tern_network";
//   4. 0.1 s of real time, then the remote configuration starts; wait until its values are read;
//   5. the source's variants replace the generic ads and custom documents where not empty, the
//      ads document is applied and OnFetchComplete runs.
#include <string>
#include <string_view>

#include "engine/core/ListenerList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "sdk/attribution/AttributionService.h"

namespace Tern_Library::NET {

class AdjustManager : public engine::Component {
 public:
  /// Game-clock seconds the attribution (and, before it, the enabled report) is waited for.
  static constexpr float kSourceWaitSeconds = 7;

  /// The first instance created, or null.
  static AdjustManager* Ins() { return _ins.get(); }
  /// Run once the attribution has arrived.
  static inline engine::ListenerList<> OnNetworkReady;

  /// "" for empty text; otherwise without a leading digit, spaces as "_", only ASCII letters,
  /// digits and "_", lower case, at most 30 characters.
  static std::string ConvertString(std::string_view inputString);
  /// 0 google, 1 applovin, 2 mintegral or mtg, 3 unity (tested in that order), else -1.
  static int SourceOrderOf(std::string_view networkName);

  sdk::AttributionRecord AdjustAttri;
  bool AttributionFromAdjustReady = false;
  std::string NetworkName;
  int UserSourceOrder = -1;
  /// The detection has run its completion step.
  bool completed = false;

  /// Nothing is set in the scene.
  template <class V>
  void VisitFields(V&) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Detect();
  engine::Routine Notify();
  void CompleteDetected();

  static inline engine::Ref<AdjustManager> _ins;
  bool _isEnable = false;
  bool duplicate_ = false;
};

}  // namespace Tern_Library::NET
