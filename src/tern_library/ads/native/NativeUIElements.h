#pragma once
// The parts of a native-ad panel. Each is a small NativeUIBase on the node that shows it:
//
//   part                  fills                when the ad lacks it     on ad destruction
//   NativeUIHeadLine      headline text        defaultAdHeadLine        unchanged
//   NativeUIBody          body text            defaultAdBody            back to defaultAdBody
//   NativeUIActionToCall  button text          defaultButtonText        unchanged
//   NativeUIAdvertiser    advertiser text      defaultAdvertiserText    unchanged
//   NativeUIPrice         price text           defaultPrice             unchanged
//   NativeUIStore         store text           defaultStore             unchanged
//   NativeUIStar          five star fills      rating < 0.5: defaultStar  unchanged
//   NativeUIIcon          icon image           defaultIcon, else hidden  back to defaultIcon
//   NativeUIAdChoice      AdChoices logo       hidden                   unchanged
//   NativeUIImages        the ad's image       defaultImage             back to defaultImage
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "src/tern_library/ads/native/NativeUIBase.h"

namespace Tern_Library::NET::Native_custom {

class NativeUIHeadLine final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
};

class NativeUIBody final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
  void SetDefaultWhenDestroy(NativeUIManager& manager) override;
};

class NativeUIActionToCall final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
};

class NativeUIAdvertiser final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
};

class NativeUIPrice final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
};

class NativeUIStore final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
};

class NativeUIStar final : public NativeUIBase {
 public:
  /// The five star images, left to right.
  std::vector<engine::Ref<engine::SceneNode>> stars;

  template <class V>
  void VisitFields(V& v) {
    v("stars", stars);
  }

  /// Fill of star `index` (0 to 4) for `rating`: whole stars below the rating's whole part, the
  /// fraction at it, nothing above.
  static float StarFill(double rating, int index);
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
  /// Fills the stars for `rating`.
  void Show(double rating);
};

class NativeUIIcon final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
  void SetDefaultWhenDestroy(NativeUIManager& manager) override;
};

class NativeUIAdChoice final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
};

class NativeUIImages final : public NativeUIBase {
 public:
  void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) override;
  void SetDefaultWhenDestroy(NativeUIManager& manager) override;
};

}  // namespace Tern_Library::NET::Native_custom
