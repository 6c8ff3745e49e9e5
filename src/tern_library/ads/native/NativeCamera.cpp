/*
 * Remembers the first camera marker to wake; later ones are ignored while it is registered, and
 * only that marker clears the slot when destroyed, so another one's end cannot unregister it.
 */
#include "src/tern_library/ads/native/NativeCamera.h"

#include "engine/scene/Camera.h"
#include "engine/scene/SceneNode.h"

namespace Tern_Library::NET::Native_custom {

namespace {
engine::Ref<NativeCamera> registered;
}

engine::Camera* NativeCamera::Cam() {
  NativeCamera* c = registered.get();
  return c ? c->GetComponent<engine::Camera>() : nullptr;
}

bool NativeCamera::IsCamReady() {
  return static_cast<bool>(registered);
}

void NativeCamera::Awake() {
  if (!registered) registered = this;
}

void NativeCamera::OnDestroy() {
  if (registered.get() == this) registered.reset();
}

}  // namespace Tern_Library::NET::Native_custom
