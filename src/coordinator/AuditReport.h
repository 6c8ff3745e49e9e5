#pragma once
// The "audit" object of the run report: the economy's books (EconomyAudit) checked against the
// money the player holds and the units the running store holds.
#include <cstdint>

namespace engine {
class Engine;
class Json;
}  // namespace engine

namespace Game::Scripts {

/// Units in the running store now: on shelves, in boxes, in customers' hands and on the counters.
int64_t UnitsInStore();

/// Adds the "audit" object to the run report.
void FillAuditReport(engine::Engine& engine, engine::Json& report);

}  // namespace Game::Scripts
