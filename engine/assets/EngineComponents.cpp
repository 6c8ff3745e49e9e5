/*
 * Fills the global component registry with the engine's own types, tying each C++ class to a text
 * name and an execution order. SceneBuilder looks components up there by the name in a scene or
 * template file, and by C++ type when it describes a node for cloning. The registration therefore
 * has to run before any scene that uses these types is built.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Outline.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

// A type left out here is reported as an unknown component type when a file names it, and that
// entry is skipped. On a node being cloned it is logged and missing from the copy.
void RegisterEngineComponents() {
  auto& r = ComponentRegistry::Global();
  // The string is the "type" value in scene and template files and is also what SceneBuilder
  // writes when describing a node, so renaming one breaks existing files. The order passed is the
  // same for all entries here, so it does not rank these types against each other within a phase.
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

  // UI widgets and the on-screen joystick.
  r.Register<RectTransform>("RectTransform", ExecutionOrder::kDefault);
  // SceneBuilder compares exact C++ types, so a class derived from a registered one needs its own
  // entry.
  r.Register<Canvas>("Canvas", ExecutionOrder::kDefault);
  r.Register<CanvasGroup>("CanvasGroup", ExecutionOrder::kDefault);
  r.Register<RectMask2D>("RectMask2D", ExecutionOrder::kDefault);
  r.Register<Image>("Image", ExecutionOrder::kDefault);
  r.Register<Label>("Label", ExecutionOrder::kDefault);
  r.Register<RawImage>("RawImage", ExecutionOrder::kDefault);
  r.Register<Button>("Button", ExecutionOrder::kDefault);
  r.Register<Toggle>("Toggle", ExecutionOrder::kDefault);
  r.Register<ToggleGroup>("ToggleGroup", ExecutionOrder::kDefault);
  r.Register<Slider>("Slider", ExecutionOrder::kDefault);
  r.Register<ScrollRect>("ScrollRect", ExecutionOrder::kDefault);
  r.Register<InputField>("InputField", ExecutionOrder::kDefault);
  r.Register<EventTrigger>("EventTrigger", ExecutionOrder::kDefault);
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup", ExecutionOrder::kDefault);
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", ExecutionOrder::kDefault);
  r.Register<GridLayoutGroup>("GridLayoutGroup", ExecutionOrder::kDefault);
  r.Register<ContentSizeFitter>("ContentSizeFitter", ExecutionOrder::kDefault);
  r.Register<Joystick>("Joystick", ExecutionOrder::kDefault);
  // The UI group ends above; navigation, drawing and video types follow.
  r.Register<NavMeshAgent>("NavMeshAgent", ExecutionOrder::kDefault);
  r.Register<NavMeshObstacle>("NavMeshObstacle", ExecutionOrder::kDefault);
  r.Register<MeshRenderer>("MeshRenderer", ExecutionOrder::kDefault);
  r.Register<Light>("Light", ExecutionOrder::kDefault);
  r.Register<RenderSettings>("RenderSettings", ExecutionOrder::kDefault);
  r.Register<Outline>("Outline", ExecutionOrder::kDefault);
  // A new engine component needs its header included above and an entry in this function.
  r.Register<VideoPlayer>("VideoPlayer", ExecutionOrder::kDefault);
}

}  // namespace engine
