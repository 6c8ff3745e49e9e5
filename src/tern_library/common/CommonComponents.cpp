#include "src/tern_library/common/CommonComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/tern_library/common/AlphaHit.h"
#include "src/tern_library/common/AnimLoadSceneDemo.h"
#include "src/tern_library/common/DDOL.h"
#include "src/tern_library/common/GridControlSize.h"
#include "src/tern_library/common/KeepRatio.h"
#include "src/tern_library/common/LoadSceneDemo.h"
#include "src/tern_library/common/LoadSceneManager.h"

namespace Tern_Library::Common {

void RegisterCommonComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // The hub wakes before the parts that hang under it or listen to it.
  r.Register<DDOL>("DDOL", engine::ExecutionOrder::kEarly);
  r.Register<LoadSceneManager>("LoadSceneManager", engine::ExecutionOrder::kDefault);
  r.Register<AnimLoadSceneDemo>("AnimLoadSceneDemo", engine::ExecutionOrder::kDefault);
  r.Register<LoadSceneDemo>("LoadSceneDemo", engine::ExecutionOrder::kDefault);
  r.Register<KeepRatio>("KeepRatio", engine::ExecutionOrder::kDefault);
  r.Register<GridControlSize>("GridControlSize", engine::ExecutionOrder::kDefault);
  r.Register<AlphaHit>("AlphaHit", engine::ExecutionOrder::kDefault);
  // Scene files may wire a button to redo a layout.
  r.RegisterMethod<KeepRatio>("Resize", &KeepRatio::Resize);
  r.RegisterMethod<GridControlSize>("ResetAllItems", &GridControlSize::ResetAllItems);
}

}  // namespace Tern_Library::Common
