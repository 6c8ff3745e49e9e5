/*
 * Passes an ad, or the end of one, on to the parts below the panel. The parts are looked up afresh
 * on each call and not cached, so parts can be added or removed between calls.
 */
#include "src/tern_library/ads/native/NativeUIManager.h"

#include "engine/scene/SceneNode.h"
#include "sdk/ads/AdmobNativeAd.h"
#include "src/tern_library/ads/native/NativeUIBase.h"

namespace Tern_Library::NET::Native_custom {

std::vector<NativeUIBase*> NativeUIManager::GetElements() const {
  return node().GetComponentsInChildren<NativeUIBase>(true);
}

void NativeUIManager::Init(const std::shared_ptr<sdk::AdmobNativeAd>& ad) {
  if (!ad) {
    Deactive();
    return;
  }
  // The panel is switched on before the parts are filled, so each Setup works below an active
  // panel.
  node().SetActive(true);
  for (NativeUIBase* element : GetElements()) element->Setup(*ad, *this);
}

void NativeUIManager::SetDefaultWhenDestroy() {
  for (NativeUIBase* element : GetElements()) element->SetDefaultWhenDestroy(*this);
}

void NativeUIManager::Deactive() {
  if (node().activeSelf()) node().SetActive(false);
}

}  // namespace Tern_Library::NET::Native_custom
