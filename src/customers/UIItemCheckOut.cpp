/*
 * Fills one receipt line: Init sets name and price for a single unit, and Add raises the count and
 * refreshes the total.
 */
#include "src/customers/UIItemCheckOut.h"

#include "engine/locale/NumberFormat.h"
#include "engine/ui/Label.h"
#include "src/core/ProductSOData.h"

namespace Game::Scripts::GamePlay {

void UIItemCheckOut::Init(const ProductSOData* product) {
  itemData = product;
  unit = 1;
  price = product ? product->packagePrice : 0;
  total = price;
  if (auto* l = textName.get()) l->text = product ? product->ShownName(engine()) : std::string();
  if (auto* l = textPrice.get()) l->text = "$" + engine::NumberFormat::General(price);
  Show();
}

void UIItemCheckOut::Add(int n) {
  unit += n;
  // Recomputed from the count, not accumulated: at 2.5 each, one unit plus Add(2) gives 3 units
  // and 7.5.
  total = price * static_cast<float>(unit);
  Show();
}

void UIItemCheckOut::Show() {
  if (auto* l = textUnit.get()) l->text = std::to_string(unit);
  if (auto* l = textTotal.get()) l->text = "$" + engine::NumberFormat::General(total);
}

}  // namespace Game::Scripts::GamePlay
