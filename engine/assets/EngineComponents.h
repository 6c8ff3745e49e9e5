#pragma once
// Registers the engine's own component types so scene files can name them. Each module adds
// its types here with its execution order.

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
