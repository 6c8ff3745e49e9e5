#pragma once
// Base of the parts of a native-ad panel: each fills itself from the ad (or the panel's
// defaults when the ad lacks that part), registers itself with the ad so its impression and
// clicks count, and goes back to its default look when the ad is destroyed.
#include <string>

#include "engine/scene/Component.h"

namespace sdk {
class AdmobNativeAd;
}

namespace Tern_Library::NET::Native_custom {

class NativeUIManager;

class NativeUIBase : public engine::Component {
 public:
  virtual void Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
    (void)ad;
    (void)manager;
  }
  virtual void SetDefaultWhenDestroy(NativeUIManager& manager) { (void)manager; }

 protected:
  /// Sets the text of this part: its own label, else the first label below it.
  void SetText(const std::string& text);
  std::string Text() const;
};

}  // namespace Tern_Library::NET::Native_custom
