#pragma once
// The stand-ins' asynchronous answers: calls run on the main thread, in the Input phase of the
// first frame at or after their due time on the engine's real (unscaled) clock, in due order.
// A phone service answers on its own schedule, not the game clock's, so a stopped time scale
// does not hold the answers back; on the manual clock the latencies are exact.
#include <functional>
#include <vector>

#include "engine/app/Engine.h"

namespace sdk {

class DelayedCalls final : public engine::EngineService {
 public:
  explicit DelayedCalls(engine::Engine& engine);
  ~DelayedCalls() override;
  DelayedCalls(const DelayedCalls&) = delete;
  DelayedCalls& operator=(const DelayedCalls&) = delete;

  static DelayedCalls& Of(engine::Engine& engine) { return engine.RequireService<DelayedCalls>(); }

  /// Runs `call` once `delaySeconds` of real time have passed (0: in the next Input phase).
  void After(double delaySeconds, std::function<void()> call);
  /// Calls still waiting.
  size_t waiting() const { return calls_.size(); }

 private:
  struct Call {
    double due;
    uint64_t sequence;
    std::function<void()> run;
  };
  void RunDue();

  engine::Engine& engine_;
  int systemId_ = 0;
  uint64_t nextSequence_ = 0;
  std::vector<Call> calls_;
};

}  // namespace sdk
