#pragma once
// Timed routines as C++20 coroutines. A function returning Routine may co_await:
//   NextFrame{}            the next frame's routine pass
//   EndOfFrame{}           the end of the current frame, after drawing
//   WaitSeconds{s}         s seconds of game time (stands still while the time scale is 0)
//   WaitRealSeconds{s}     s seconds of real time
//   WaitUntil{f}/WaitWhile{f}  a condition checked once per frame
//   another Routine        runs it to its end first
// Nothing runs until the routine is started on a host (Component::StartRoutine); the first step
// runs inside the start call.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
  float seconds = 0;
};
struct WaitRealSeconds {
  float seconds = 0;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

/// A resumable routine; owns its coroutine frame until handed to the runner.
class [[nodiscard]] Routine {
 public:
  enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, While, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;   // requested wait; the runner turns it into a deadline
    double deadline = 0;  // on the clock of the wait kind
    bool deadlineSet = false;
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(NextFrame) { return Set(WaitKind::NextFrame); }
    std::suspend_always await_transform(EndOfFrame) { return Set(WaitKind::EndOfFrame); }
    std::suspend_always await_transform(WaitSeconds w) { return Set(WaitKind::GameSeconds, w.seconds); }
    std::suspend_always await_transform(WaitRealSeconds w) { return Set(WaitKind::RealSeconds, w.seconds); }
    std::suspend_always await_transform(WaitUntil w) {
      condition = std::move(w.condition);
      return Set(WaitKind::Until);
    }
    std::suspend_always await_transform(WaitWhile w) {
      condition = std::move(w.condition);
      return Set(WaitKind::While);
    }
    std::suspend_always await_transform(Routine&& routine) {
      child = routine.Release();
      return Set(WaitKind::Child);
    }

   private:
    std::suspend_always Set(WaitKind kind, double s = 0) {
      wait = kind;
      seconds = s;
      deadlineSet = false;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine frame over; the caller must destroy it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Identifies a started routine for stopping it early; empty when the start failed.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
