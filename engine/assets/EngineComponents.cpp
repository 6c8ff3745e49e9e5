#include "engine/assets/EngineComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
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
  r.Register<BoxCollider>("BoxCollider", ExecutionOrder::kDefault);
  r.Register<SphereCollider>("SphereCollider", ExecutionOrder::kDefault);
  r.Register<CapsuleCollider>("CapsuleCollider", ExecutionOrder::kDefault);
  r.Register<MeshCollider>("MeshCollider", ExecutionOrder::kDefault);
  r.Register<Rigidbody>("Rigidbody", ExecutionOrder::kDefault);
  r.Register<CharacterController>("CharacterController", ExecutionOrder::kDefault);
}

}  // namespace engine
