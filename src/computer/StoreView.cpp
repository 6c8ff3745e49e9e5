/*
 * Passes the store tab's actions on to its cart: rows add products through AddProductToCard, and
 * both the clear button and hiding the tab empty it through Clear. Each forward does nothing when
 * no cart is set.
 */
#include "src/computer/StoreView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "src/computer/Cart.h"
#include "src/tern_library/audio/AudioManager.h"

namespace Game::Scripts::UIComputer {

namespace {
void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}
}  // namespace

void StoreView::AddProductToCard(const ProductSOData* aItem, int unitCount) {
  Click();
  if (Cart* c = cart.get()) c->AddItem(aItem, unitCount);
}

void StoreView::OnClearClick() {
  Click();
  // The click sound stays out of Clear, because OnDisable calls it too and hiding the tab should
  // be silent.
  Clear();
}

void StoreView::Clear() {
  if (Cart* c = cart.get()) c->ClearOnclick();
}

void StoreView::OnBuyClick() {
  Click();
}

void StoreView::OnDisable() {
  // A scene going away takes the cart's rows with it; there is nothing left to clear.
  if (scene().unloading()) return;
  Clear();
}

void StoreView::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("OnClearClick", &StoreView::OnClearClick);
  r.RegisterMethod("OnBuyClick", &StoreView::OnBuyClick);
}

}  // namespace Game::Scripts::UIComputer
