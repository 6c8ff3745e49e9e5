#include "src/tern_library/services/ServiceComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/tern_library/services/AdjustManager.h"
#include "src/tern_library/services/IAPManager.h"
#include "src/tern_library/services/IAPProductPrice.h"
#include "src/tern_library/services/IAPStatusUpdate.h"
#include "src/tern_library/services/NotificationControl.h"
#include "src/tern_library/services/RemoteConfig.h"

namespace Tern_Library::NET {

void RegisterServiceComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // The configuration is there before the attribution step looks for it.
  r.Register<RemoteConfig>("RemoteConfig", engine::ExecutionOrder::kEarly);
  r.Register<AdjustManager>("AdjustManager", engine::ExecutionOrder::kDefault);
  // The store connection starts before the shop's offers ask it for prices.
  r.Register<IAP::IAPManager>("IAPManager", engine::ExecutionOrder::kEarly);
  r.Register<IAP::IAPStatusUpdate>("IAPStatusUpdate", engine::ExecutionOrder::kDefault);
  r.Register<IAP::IAPProductPrice>("IAPProductPrice", engine::ExecutionOrder::kDefault);
  r.Register<IAP::IAPProductPriceLegacy>("IAPProductPriceLegacy", engine::ExecutionOrder::kDefault);
  r.Register<Noti::NotificationControl>("NotificationControl", engine::ExecutionOrder::kDefault);
}

}  // namespace Tern_Library::NET
