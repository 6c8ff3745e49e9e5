#include "engine/assets/EngineComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"

namespace engine {

void RegisterEngineComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<Camera>("Camera", ExecutionOrder::kDefault);
  r.Register<Animator>("Animator", ExecutionOrder::kDefault);
  r.Register<AnimationPlayer>("AnimationPlayer", ExecutionOrder::kDefault);
  r.Register<AudioSource>("AudioSource", ExecutionOrder::kDefault);
}

}  // namespace engine
