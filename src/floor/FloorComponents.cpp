/*
 * Enters the floor's component types in the global registry, each under a text name and with an
 * execution order. The orders carry the dependencies between types: pools come first, the sky
 * clock early, and the lights and traffic late. Types that share an order must not count on one
 * another having started.
 */
#include "src/floor/FloorComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/customers/Checkout.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/floor/BlockMap.h"
#include "src/floor/BoxAnimSupport.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/BoxReward.h"
#include "src/floor/CardBox.h"
#include "src/floor/DayNightController.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/LightManager.h"
#include "src/floor/MyLightManager.h"
#include "src/floor/MyStore.h"
#include "src/floor/PlacingMode.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/SkyTime.h"
#include "src/floor/StoreStatus.h"
#include "src/floor/TrafficCar.h"
#include "src/floor/TrafficManager.h"
#include "src/floor/TrashItem.h"

namespace Game::Scripts {

void RegisterFloorComponents() {
  using engine::ExecutionOrder::kDefault;
  using engine::ExecutionOrder::kEarly;
  using engine::ExecutionOrder::kFirst;
  using engine::ExecutionOrder::kLate;
  using namespace GamePlay;
  auto& r = engine::ComponentRegistry::Global();
  // The pools must be in place before the coordinator rebuilds the shelves from them.
  r.Register<PoolingController>("PoolingController", kFirst);
  // Ahead of the light managers, whose Update reads this component's hour; behind them, they would
  // light the scene by the previous frame's hour.
  r.Register<SkyTime>("SkyTime", kEarly);
  r.Register<DeliveryManager>("DeliveryManager", kDefault);
  // Registered by name as well as by pointer, so the text must stay the same as the one used where
  // the method is wired.
  r.RegisterMethod("OnSkipEnergyClick", &DeliveryManager::OnSkipEnergyClick);
  // Init takes shelf templates and trash pieces from PoolingController, which is registered to run
  // before it.
  r.Register<MyStore>("MyStore", kDefault);
  r.Register<StoreStatus>("StoreStatus", kDefault);
  r.Register<Shelf>("Shelf", kDefault);
  // Start hides the price label only if the slot is still empty, so units placed before it runs
  // keep their label.
  r.Register<DisplayPack>("DisplayPack", kDefault);
  r.Register<DisplayPriceControl>("DisplayPriceControl", kDefault);
  r.Register<ProductItem>("ProductItem", kDefault);
  r.Register<CardBox>("CardBox", kDefault);
  r.Register<BoxReward>("BoxReward", kDefault);
  r.Register<BoxAnimSupport>("BoxAnimSupport", kDefault);
  r.Register<BoxLoader>("BoxLoader", kDefault);
  r.Register<TrashItem>("TrashItem", kDefault);
  r.Register<BlockMap>("BlockMap", kDefault);
  // A highlight requested before Start is not lost: the state is kept and Start applies it.
  r.Register<HighlightControl>("HighlightControl", kDefault);
  r.Register<PlacingMode>("PlacingMode", kDefault);
  // The ambient world reads the hour the day clock has just advanced.
  r.Register<MyLightManager>("MyLightManager", kLate);
  // Turns the sky's hour into minutes on each Update, for example 17 into 1020, so it too has to
  // follow SkyTime.
  r.Register<LightManager>("LightManager", kLate);
  r.Register<DayNightController>("DayNightController", kLate);
  r.Register<TrafficManager>("TrafficManager", kLate);
  r.Register<TrafficCar>("TrafficCar", kLate);
}

}  // namespace Game::Scripts
