#pragma once
// Execution order of component types. Lower runs first in every hook (Awake, OnEnable, Start,
// Update, LateUpdate, FixedUpdate); equal orders run in creation order. Each type's order is set
// once, where it is registered; the game lists its types in one table.

namespace engine::ExecutionOrder {

inline constexpr int kFirst = -1000;  // coordinators that others read in their own Awake
inline constexpr int kEarly = -100;
inline constexpr int kDefault = 0;
inline constexpr int kLate = 100;
inline constexpr int kLast = 1000;  // followers of everything else (cameras, HUD mirrors)

}  // namespace engine::ExecutionOrder
