/*
 * Turns the store's events into the state of two scene nodes. Awake starts busy and subscribes; a
 * purchase start shows busy, any purchase result shows ready, and OnEnable asks for ready through
 * the store's initialization check.
 */
#include "src/tern_library/services/IAPStatusUpdate.h"

#include "src/tern_library/services/IAPManager.h"

namespace Tern_Library::IAP {

void IAPStatusUpdate::Awake() {
  Show(false);
  startListener_ = IAPManager::PurchaseProductListener.AddListener([this] { Show(false); }, this);
  resultListener_ =
      IAPManager::PurchaseResultListener.AddListener([this](const IAPPurchaseResult&) { Show(true); }, this);
}

void IAPStatusUpdate::OnEnable() {
  engine::Ref<IAPStatusUpdate> self(this);
  IAPManager::CheckInitializedAndHandle([self] {
    if (IAPStatusUpdate* status = self.get()) status->Show(true);
  });
}

void IAPStatusUpdate::OnDestroy() {
  // The lists are static and their callbacks hold a plain `this`, so both must go with the
  // component.
  IAPManager::PurchaseProductListener.RemoveListener(startListener_);
  IAPManager::PurchaseResultListener.RemoveListener(resultListener_);
}

void IAPStatusUpdate::Show(bool ready) {
  ready_ = ready;
  if (engine::SceneNode* n = readyContent.get()) n->SetActive(ready);
  if (engine::SceneNode* n = busyContent.get()) n->SetActive(!ready);
}

}  // namespace Tern_Library::IAP
