#include "sdk/common/DelayedCalls.h"

#include <algorithm>

namespace sdk {

DelayedCalls::DelayedCalls(engine::Engine& engine) : engine_(engine) {
  // After the HTTP answers (order 0), so an answer and a call due in the same frame keep that order.
  systemId_ = engine_.AddSystem(engine::FramePhase::Input, 1, [this] { RunDue(); });
}

DelayedCalls::~DelayedCalls() {
  engine_.RemoveSystem(systemId_);
}

void DelayedCalls::After(double delaySeconds, std::function<void()> call) {
  if (!call) return;
  calls_.push_back(Call{engine_.time().unscaledTime() + std::max(0.0, delaySeconds), nextSequence_++, std::move(call)});
}

void DelayedCalls::RunDue() {
  const double now = engine_.time().unscaledTime();
  std::vector<Call> due;
  // Calls added while these run wait for the next frame.
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
  for (auto& c : due) c.run();
}

}  // namespace sdk
