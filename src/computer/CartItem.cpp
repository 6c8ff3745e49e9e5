#include "src/computer/CartItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "src/computer/Cart.h"
#include "src/core/CommonHelper.h"

namespace Game::Scripts::UIComputer {

CardItem* CartItem::Line() const {
  Cart* c = cart.get();
  if (!c || data < 0 || static_cast<size_t>(data) >= c->datas.size()) return nullptr;
  return &c->datas[static_cast<size_t>(data)];
}

void CartItem::SetUp(Cart* aCart, int line) {
  if (!cart) cart = aCart;
  data = line;
  inCart = true;
  const CardItem* l = Line();
  if (!l || !l->item) return;
  if (auto* t = txtName.get()) t->text = l->item->ShownName(engine()) + " " + l->item->ShownBrand(engine());
  if (auto* t = txtUnit.get()) t->text = std::to_string(l->count);
  CalPrice();
}

void CartItem::CalPrice() {
  const CardItem* l = Line();
  currentPrice = l ? Cart::LinePrice(*l) : 0;
  if (auto* t = txtPrice.get()) t->text = CommonHelper::ConvertMoney(currentPrice);
}

void CartItem::BtnOnclick(int value) {
  CardItem* l = Line();
  Cart* c = cart.get();
  if (!l || !c) return;
  const long long next = static_cast<long long>(l->count) + value;
  // Only a rise past the maximum is refused; a line that got above it from the lists can still
  // be lowered.
  if (value > 0 && next > Cart::kMaxPackages) return;
  if (next <= 0) {
    inCart = false;
    // Removing redraws the rows after it and hides the last one.
    c->RemoveItem(data);
    return;
  }
  l->count = static_cast<int>(next);
  if (auto* t = txtUnit.get()) t->text = std::to_string(l->count);
  CalPrice();
  c->LoadTotalPrice();
}

void CartItem::RegisterMethods() {
  engine::ComponentRegistry::Global().RegisterMethod("BtnOnclick", &CartItem::BtnOnclick);
}

}  // namespace Game::Scripts::UIComputer
