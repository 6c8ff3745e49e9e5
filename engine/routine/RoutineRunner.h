#pragma once
// Steps every started routine in the frame loop's routine passes.
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class Time;

/// Owns the running routines; a routine ends when it returns, is stopped, or its host goes away.
class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  /// Starts `routine` on `host` (may be null for engine-owned work) and runs its first step now.
  RoutineHandle Start(const Object* host, Routine routine);
  /// Stops a routine; it never runs again and its frames are destroyed.
  void Stop(RoutineHandle handle);
  /// Stops every routine hosted by `host`.
  void StopAll(const Object* host);
  void StopEverything();
  bool IsRunning(RoutineHandle handle) const;
  size_t activeCount() const;

  /// Resumes routines waiting for the next frame, a time or a condition.
  void RunFramePass();
  /// Resumes routines waiting for the end of this frame.
  void RunEndOfFramePass();

 private:
  struct Entry {
    uint64_t id = 0;
    const Object* host = nullptr;
    LifeGuard hostGuard;
    std::vector<Routine::Handle> stack;
    uint64_t suspendedFrame = 0;
    bool running = false;
    bool stopRequested = false;
  };
  void Advance(Entry& entry);
  bool Ready(const Entry& entry) const;
  void DestroyFrames(Entry& entry);
  void Sweep();

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  int passDepth_ = 0;
};

}  // namespace engine
