#include "src/tern_library/services/ServicesComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/tern_library/services/IAPManager.h"

namespace Tern_Library::IAP {

void RegisterServicesComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // The store connection starts before the shop's offers ask it for prices.
  r.Register<IAPManager>("IAPManager", engine::ExecutionOrder::kEarly);
}

}  // namespace Tern_Library::IAP
