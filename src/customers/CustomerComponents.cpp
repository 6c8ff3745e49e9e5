/*
 * Enters the customer and checkout component types in the global component registry under string
 * names, then does the same for five methods of the cash-out UI. Types and methods go through
 * separate calls, Register and RegisterMethod, on the same registry object.
 */
#include "src/customers/CustomerComponents.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/Label.h"
#include "src/customers/Business.h"
#include "src/customers/BusinessController.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/Checkout.h"
#include "src/customers/Customer.h"
#include "src/customers/CustomerAnimSuppport.h"
#include "src/customers/CustomerController.h"
#include "src/customers/FigurePose.h"
#include "src/customers/MoneyObject.h"
#include "src/customers/PaymentScreen.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/customers/UIItemCheckOut.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/HighlightControl.h"

namespace Game::Scripts {

void RegisterCustomerComponents() {
  using engine::ExecutionOrder::kDefault;
  using namespace GamePlay;
  auto& r = engine::ComponentRegistry::Global();
  // All the types here share kDefault, so these lines set no order between, say, Customer and
  // CustomerController; code that relies on one updating before the other needs different values.
  r.Register<Checkout>("Checkout", kDefault);
  r.Register<Customer>("Customer", kDefault);
  r.Register<CustomerController>("CustomerController", kDefault);
  r.Register<ShopInteractionPoint>("ShopInteractionPoint", kDefault);
  r.Register<MoneyObject>("MoneyObject", kDefault);
  r.Register<BusinessController>("BusinessController", kDefault);
  r.Register<Business>("Business", kDefault);
  r.Register<CustomerAnimSuppport>("CustomerAnimSuppport", kDefault);
  r.Register<FigurePose>("FigurePose", kDefault);
  r.Register<PaymentScreen>("PaymentScreen", kDefault);
  r.Register<UIItemCheckOut>("UIItemCheckOut", kDefault);
  // The string is independent of the C++ name, here without its MainUI namespace, so renaming a
  // class does not rename its entry.
  r.Register<MainUI::CashOutMainUI>("CashOutMainUI", kDefault);
  // Method names carry no class prefix, so another type's method registered as "CashOk" would use
  // the same string.
  r.RegisterMethod("OnCreditNumber", &MainUI::CashOutMainUI::OnCreditNumber);
  r.RegisterMethod("CreditOk", &MainUI::CashOutMainUI::CreditOk);
  r.RegisterMethod("CashOutClick", &MainUI::CashOutMainUI::CashOutClick);
  r.RegisterMethod("CashOk", &MainUI::CashOutMainUI::CashOk);
  r.RegisterMethod("CashReset", &MainUI::CashOutMainUI::CashReset);
}

}  // namespace Game::Scripts
