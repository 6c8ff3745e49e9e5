#pragma once
// The phases of one frame, in the order Engine::Step runs them. This is the single statement of
// execution order between engine systems; within a phase, systems run by their order number and
// components by their type's execution order (engine/scene/ExecutionOrder.h).
//
//   1. Input           systems: audio sources advance by the real frame time, platform events,
//                      pointer routing to the UI
//   2. fixed steps     for each due 50 Hz step: components' FixedUpdate, then FixedStep systems
//                      (physics simulation, trigger enter/exit)
//   3. Start           components enabled since the last frame
//   4. Update          components' Update
//   5. routines        waits for the next frame, game or real seconds, conditions
//   6. tweens          game-time and real-time tweens
//   7. AfterUpdate     systems: navigation agents, animators
//   8. LateUpdate      components' LateUpdate
//   9. AfterLateUpdate systems: cameras, UI layout
//  10. Render          systems: drawing (window mode only)
//  11. end of frame    routines waiting for the end of the frame (after drawing)
//  12. destruction     nodes and components destroyed during the frame
//  13. scene change    a scene load requested during the frame takes effect

namespace engine {

enum class FramePhase { Input, FixedStep, AfterUpdate, AfterLateUpdate, Render };

}  // namespace engine
