#pragma once
// A native-ad panel: fills its parts (NativeUIBase components below it, inactive ones too) from
// a native ad, with these defaults for what the ad lacks.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace sdk {
class AdmobNativeAd;
}

namespace Tern_Library::NET::Native_custom {

class NativeUIBase;

class NativeUIManager final : public engine::Component {
 public:
  std::string defaultPrice = "FREE";
  std::string defaultStore = "STORE";
  float defaultStar = 4.5f;
  std::string defaultAdBody = "We apologize for any inconvenience the advertisement may cause!";
  std::string defaultAdHeadLine = "ADVERTISEMENT";
  std::string defaultButtonText = "GET IT!";
  std::string defaultAdvertiserText = "Google";
  /// Sprite names; empty for none.
  std::string defaultIcon;
  std::string defaultImage;

  template <class V>
  void VisitFields(V& v) {
    v("defaultPrice", defaultPrice);
    v("defaultStore", defaultStore);
    v("defaultStar", defaultStar);
    v("defaultAdBody", defaultAdBody);
    v("defaultAdHeadLine", defaultAdHeadLine);
    v("defaultButtonText", defaultButtonText);
    v("defaultAdvertiserText", defaultAdvertiserText);
    v("defaultIcon", defaultIcon);
    v("defaultImage", defaultImage);
  }

  /// Every part below the panel.
  std::vector<NativeUIBase*> GetElements() const;
  /// Without an ad hides the panel; with one shows it and fills every part.
  void Init(const std::shared_ptr<sdk::AdmobNativeAd>& ad);
  /// Every part back to its default.
  void SetDefaultWhenDestroy();
  /// Hides the panel.
  void Deactive();
};

}  // namespace Tern_Library::NET::Native_custom
