// Routines: each kind of wait, nesting, and stopping by handle or with the host.
#include <gtest/gtest.h>

#include <vector>

#include "engine/routine/RoutineRunner.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Routines started on a host component append words to a log, and the tests step the engine frame
// by frame and compare the log after each stretch. StartRoutine runs a body up to its first wait,
// and later frames resume it once that wait is over. The counts rest on frames of 1/60 s, so 60
// steps make one second. A lambda body reads its captures through the lambda object, so that
// object has to live as long as the routine may still run.
struct Host : Component {};

class RoutineTest : public grocer::testing::EngineTest {
 protected:
  // The initializer already uses the engine, so the base class must have built it in its
  // constructor.
  Host* host = NewNode("host")->AddComponent<Host>();
  std::vector<std::string> log;
  int FrameOf() const { return static_cast<int>(engine->time().frameCount()); }
};

// The seconds are copied into the coroutine, but the log is only referred to and must outlive it.
Routine WaitGame(float seconds, std::vector<std::string>& log) {
  co_await WaitSeconds{seconds};
  log.push_back("game");
}

Routine WaitReal(float seconds, std::vector<std::string>& log) {
  co_await WaitRealSeconds{seconds};
  log.push_back("real");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndZeroWaitResumesLater) {
  bool ran = false;
  auto body = [&]() -> Routine {
    ran = true;
    co_await WaitSeconds{0};
    log.push_back("after");
  };
  host->StartRoutine(body());
  EXPECT_TRUE(ran);
  EXPECT_TRUE(log.empty()) << "a zero wait never finishes inside the start call";
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"after"});
}

TEST_F(RoutineTest, GameWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
  engine->time().SetTimeScale(0);
  host->StartRoutine(WaitGame(1, log));
  host->StartRoutine(WaitReal(1, log));
  // 59 frames are just short of a second, so even the real wait is still open; the next frame
  // completes it.
  Step(59);
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"real"});
  Step(600);
  EXPECT_EQ(log.size(), 1u) << "game time stood still";
  engine->time().SetTimeScale(1);
  // None of the game wait passed while the scale was 0, so it needs its full 60 frames from here.
  Step(60);
  EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndConditions) {
  bool flag = false;
  auto body = [&]() -> Routine {
    // This runs inside StartRoutine, so the numbers in the log count frames from the start call.
    const int start = FrameOf();
    co_await EndOfFrame{};
    log.push_back("eof@" + std::to_string(FrameOf() - start));
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(FrameOf() - start));
    co_await WaitUntil{[&] { return flag; }};
    log.push_back("until");
  };
  Step();
  host->StartRoutine(body());
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"eof@1"}) << "end of frame runs at the end of the next frame drawn";
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"eof@1", "next@2"}));
  Step(10);
  EXPECT_EQ(log.size(), 2u);
  // The condition is asked again as frames pass: ten frames left it false, and the first frame
  // after the change lets the routine go on.
  flag = true;
  Step();
  EXPECT_EQ(log.back(), "until");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  auto inner = [&]() -> Routine {
    log.push_back("inner start");
    co_await NextFrame{};
    log.push_back("inner end");
  };
  auto outer = [&]() -> Routine {
    // The inner body begins at once, within the outer start call, which is why "inner start" is
    // logged before any step.
    co_await inner();
    log.push_back("outer");
  };
  host->StartRoutine(outer());
  EXPECT_EQ(log, std::vector<std::string>{"inner start"});
  // One frame is enough for both: the outer routine goes on in the same frame in which the inner
  // one ends.
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "outer"}));
}

TEST_F(RoutineTest, StoppedRoutinesNeverRunAgain) {
  auto a = host->StartRoutine(WaitGame(0.1f, log));
  host->StopRoutine(a);
  // Disabling the host stops its routines; destroying it too.
  host->StartRoutine(WaitGame(0.1f, log));
  host->SetEnabled(false);
  auto* other = NewNode("other")->AddComponent<Host>();
  other->StartRoutine(WaitGame(0.1f, log));
  scene().Destroy(&other->node());
  // A wait of 0.1 s is 6 frames, so 30 would have let all three finish had they not been stopped.
  Step(30);
  // Enabling the host again does not bring back the routine that disabling it stopped.
  host->SetEnabled(true);
  Step(30);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, StartingOnInactiveHostFailsLoudly) {
  grocer::testing::LogCapture capture;
  host->node().SetActive(false);
  // The handle tests false, so a caller can tell that nothing was started.
  EXPECT_FALSE(host->StartRoutine(WaitGame(0, log)));
  EXPECT_TRUE(capture.Contains("inactive"));
}

TEST_F(RoutineTest, RoutineMayStopItselfFromItsBody) {
  // Captured by reference because the handle exists only after StartRoutine returns; the body
  // waits a frame before it uses it.
  RoutineHandle self;
  auto body = [&]() -> Routine {
    co_await NextFrame{};
    // Stopping does not cut off the stretch that is running: the next line is still logged, and
    // the routine ends at the wait after it.
    host->StopRoutine(self);
    log.push_back("stopped myself");
    co_await NextFrame{};
    log.push_back("must not run");
  };
  self = host->StartRoutine(body());
  Step(3);
  EXPECT_EQ(log, std::vector<std::string>{"stopped myself"});
}

}  // namespace
