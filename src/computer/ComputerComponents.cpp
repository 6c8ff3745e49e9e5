/*
 * Enters the store computer's component types in the global registry under string names, together
 * with the methods that wired calls can reach by name. Each type gets the default execution order,
 * so none of them is placed before another by that setting.
 */
#include "src/computer/ComputerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "src/computer/Cart.h"
#include "src/computer/CartItem.h"
#include "src/computer/ClearEmptyBoxItem.h"
#include "src/computer/ComputerToggle.h"
#include "src/computer/FurnitureView.h"
#include "src/computer/HireCashierItem.h"
#include "src/computer/LicenseItem.h"
#include "src/computer/LicensesView.h"
#include "src/computer/ManagementView.h"
#include "src/computer/ProductView.h"
#include "src/computer/SectionItem.h"
#include "src/computer/SectionView.h"
#include "src/computer/ServiceView.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/ShopIAPItem.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/computer/UIStoreController.h"

namespace Game::Scripts {

void RegisterComputerComponents() {
  using engine::ExecutionOrder::kDefault;
  using namespace UIComputer;
  auto& r = engine::ComponentRegistry::Global();
  r.Register<MainUI::TextLocalizedChange>("TextLocalizedChange", kDefault);
  r.Register<UIStoreController>("UIStoreController", kDefault);
  // A class with wired methods lists them in its own RegisterMethods, called right after its type
  // is registered. A new wired method belongs there.
  UIStoreController::RegisterMethods();
  // No methods follow for this type: a tab hears of taps through the listener it adds to its
  // Toggle.
  r.Register<ComputerToggle>("ComputerToggle", kDefault);
  r.Register<StoreView>("StoreView", kDefault);
  StoreView::RegisterMethods();
  r.Register<ProductView>("ProductView", kDefault);
  r.Register<FurnitureView>("FurnitureView", kDefault);
  r.Register<StoreItemView>("StoreItemView", kDefault);
  StoreItemView::RegisterMethods();
  r.Register<Cart>("Cart", kDefault);
  Cart::RegisterMethods();
  // Cart::ShowItem passes this same name when it makes a row, so the two strings have to be
  // changed together.
  r.Register<CartItem>("CartItem", kDefault);
  CartItem::RegisterMethods();
  r.Register<SetPriceView>("SetPriceView", kDefault);
  SetPriceView::RegisterMethods();
  r.Register<ManagementView>("ManagementView", kDefault);
  r.Register<LicensesView>("LicensesView", kDefault);
  // LicenseItem::Create likewise asks for its row under this name.
  r.Register<LicenseItem>("LicenseItem", kDefault);
  LicenseItem::RegisterMethods();
  r.Register<SectionView>("SectionView", kDefault);
  r.Register<SectionItem>("SectionItem", kDefault);
  SectionItem::RegisterMethods();
  r.Register<ServiceView>("ServiceView", kDefault);
  r.Register<ShopIAPItem>("ShopIAPItem", kDefault);
  ShopIAPItem::RegisterMethods();
  r.Register<HireCashierItem>("HireCashierItem", kDefault);
  // HireCashierItem and ClearEmptyBoxItem declare no RegisterMethods of their own, so their Buy is
  // registered here. Both use one name and differ in the class of the method pointer.
  r.RegisterMethod("Buy", &HireCashierItem::Buy);
  r.Register<ClearEmptyBoxItem>("ClearEmptyBoxItem", kDefault);
  r.RegisterMethod("Buy", &ClearEmptyBoxItem::Buy);
}

}  // namespace Game::Scripts
