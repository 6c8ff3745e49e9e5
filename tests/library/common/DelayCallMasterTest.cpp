// Timed routines of the delayed-call factory: when their callbacks run on each clock, how they
// finish, and that a stopped routine never calls back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/RoutineRunner.h"
#include "src/tern_library/common/DelayCallMaster.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Tern_Library::Common::DelayCallMaster;

namespace {

// Runs the delayed-call routines on a component and records when their callbacks come, by frame
// count or by game time. Each test starts routines through the host, moves the engine on with Step
// and then checks the recorded calls or whether the handle is still running. A step is a sixtieth
// of a second, so the step counts are chosen to land on or just past the moment a wait ends. The
// host owns its routines: destroying its node ends them.
struct Host : Component {};

class DelayCallMasterTest : public grocer::testing::EngineTest {
 protected:
  // Initialised after the base class is constructed, so the engine and scene are there for
  // NewNode. The pointer is dead once a test destroys the node.
  Host* host = NewNode("host")->AddComponent<Host>();
  double Now() const { return engine->time().time(); }
  bool Running(RoutineHandle h) { return engine->routines().IsRunning(h); }
};

TEST_F(DelayCallMasterTest, ZeroDelayCallsBackOnTheNextFrameNeverInsideTheStart) {
  // Both clocks must put the call off: a zero delay still waits for the next frame instead of
  // calling back inside StartRoutine.
  for (bool unscaled : {false, true}) {
    int calls = 0;
    host->StartRoutine(DelayCallMaster::WaitAndDoIE(
        0, [&] { ++calls; }, unscaled));
    EXPECT_EQ(calls, 0) << "unscaled " << unscaled;
    Step();
    EXPECT_EQ(calls, 1) << "unscaled " << unscaled;
  }
}

TEST_F(DelayCallMasterTest, CountedRepeatCallRunsAtOnceThenOnceARateAndFinishesOneRateAfterTheLast) {
  std::vector<std::pair<int, double>> calls;
  // Calls are due at 0, 1 and 2 s, and the routine waits one more rate before it finishes at 3 s.
  // The times can be compared with the plain index because nothing has stepped the clock before.
  const RoutineHandle h =
      host->StartRoutine(DelayCallMaster::RepeatCall(1.0f, 3, [&](int i) { calls.emplace_back(i, Now()); }));
  ASSERT_EQ(calls.size(), 1u) << "the first call happens inside the start";
  ASSERT_TRUE(StepUntil([&] { return !Running(h); }, 400));
  ASSERT_EQ(calls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[static_cast<size_t>(i)].first, i);
    EXPECT_NEAR(calls[static_cast<size_t>(i)].second, i, 1e-4);
  }
  EXPECT_NEAR(Now(), 3.0, 1e-4);
}

TEST_F(DelayCallMasterTest, CountedRepeatCallWithNoCountsFinishesAtOnceWithoutCallingBack) {
  for (int callTimes : {0, -1, -50}) {
    int calls = 0;
    const RoutineHandle h = host->StartRoutine(DelayCallMaster::RepeatCall(1.0f, callTimes, [&](int) { ++calls; }));
    // Checked without a step: with a count of zero or less the routine is over before StartRoutine
    // returns.
    EXPECT_FALSE(Running(h)) << callTimes;
    EXPECT_EQ(calls, 0) << callTimes;
  }
}

TEST_F(DelayCallMasterTest, WaitForFrameCountsFramesAndRunsInsideTheStartForNone) {
  struct Case {
    int frame;
    int stepsBeforeCall;  // -1: during the start call
  };
  for (const Case& c : {Case{0, -1}, Case{-3, -1}, Case{1, 1}, Case{2, 2}}) {
    int calls = 0;
    host->StartRoutine(DelayCallMaster::WaitForFrame([&] { ++calls; }, c.frame));
    // Stays -1 when the call came during the start, because the loop then never runs. Otherwise it
    // becomes the number of steps taken, so a frame count of 2 gives 2.
    int steps = -1;
    for (int i = 0; i < 5 && calls == 0; ++i) {
      Step();
      if (calls) steps = i + 1;
    }
    EXPECT_EQ(calls, 1) << "frame " << c.frame;
    EXPECT_EQ(steps, c.stepsBeforeCall) << "frame " << c.frame;
  }
}

TEST_F(DelayCallMasterTest, GameClockWaitsStandStillAtTimeScaleZeroWhileRealTimeRuns) {
  int game = 0, real = 0, repeats = 0;
  host->StartRoutine(DelayCallMaster::WaitAndDoIE(
      0.5f, [&] { ++game; }, false));
  host->StartRoutine(DelayCallMaster::WaitAndDoIE(
      0.5f, [&] { ++real; }, true));
  host->StartRoutine(DelayCallMaster::RepeatCall(
      0.25f, [&] { ++repeats; }, false));
  // Set after the routines start and before any step, so the waits on the game clock make no
  // progress in the 120 steps, while the real-time wait of 0.5 s ends.
  engine->time().SetTimeScale(0);
  Step(120);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(repeats, 1) << "only the call made at the start";
  engine->time().SetTimeScale(1);
  // Half a second of game time: the single wait just ends, and the repeat adds calls at 0.25 and
  // 0.5 s to the one made at the start, giving three.
  Step(30);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(repeats, 3);
}

TEST_F(DelayCallMasterTest, EmptyCallbacksStillWaitAndFinish) {
  const RoutineHandle delay = host->StartRoutine(DelayCallMaster::WaitAndDoIE(0.5f, {}));
  const RoutineHandle counted = host->StartRoutine(DelayCallMaster::RepeatCall(0.5f, 2, std::function<void(int)>{}));
  // The empty function is typed out because RepeatCall also accepts a callback that takes an
  // index, and bare braces would not say which is meant.
  const RoutineHandle endless = host->StartRoutine(DelayCallMaster::RepeatCall(0.5f, std::function<void()>{}));
  const RoutineHandle endOfFrame = host->StartRoutine(DelayCallMaster::WaitForEndOfFrame({}));
  const RoutineHandle frames = host->StartRoutine(DelayCallMaster::WaitForFrame({}, 3));
  // From here the steps add up to 1, 3, 30 and 60, each total being the point at which one of the
  // finite routines must have finished.
  Step();
  EXPECT_FALSE(Running(endOfFrame));
  EXPECT_TRUE(Running(frames));
  Step(2);
  EXPECT_FALSE(Running(frames));
  EXPECT_TRUE(Running(delay));
  Step(27);  // 0.5 s
  EXPECT_FALSE(Running(delay));
  EXPECT_TRUE(Running(counted));
  Step(30);  // 1 s: one rate after the second call
  EXPECT_FALSE(Running(counted));
  EXPECT_TRUE(Running(endless));
}

TEST_F(DelayCallMasterTest, StoppedOrHostlessRoutinesNeverCallBackAgain) {
  std::vector<int> indices;
  const RoutineHandle h = host->StartRoutine(DelayCallMaster::RepeatCall(0.1f, [&](int i) { indices.push_back(i); }));
  int later = 0;
  host->StartRoutine(DelayCallMaster::WaitAndDoIE(1.0f, [&] { ++later; }));
  // A rate of 0.1 s is six steps, so the calls fall at steps 0, 6 and 12, and the thirteenth step
  // leaves a margin.
  Step(13);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
  host->StopRoutine(h);
  // Without the stop, calls at steps 18 and 24 would have come within these twelve.
  Step(12);
  EXPECT_EQ(indices.size(), 3u);
  // 25 steps have passed, so the one-second wait is still pending when its host goes. The 60 steps
  // that follow take the clock well past its due time.
  scene().Destroy(&host->node());
  Step(60);
  EXPECT_EQ(later, 0);
}

TEST_F(DelayCallMasterTest, EndOfFrameRunsAfterTheFramesOtherWork) {
  // Started from a component's Update, the call comes in the same frame, after the routine pass.
  struct Starter : Component {
    std::vector<std::string>* log = nullptr;
    bool started = false;
    void Update() override {
      // Keeps the routine to one start; otherwise each further frame would queue another
      // end-of-frame call.
      if (started) return;
      started = true;
      StartRoutine(DelayCallMaster::WaitForEndOfFrame([this] { log->push_back("end"); }));
      log->push_back("update");
    }
    void LateUpdate() override { log->push_back("late"); }
  };
  std::vector<std::string> log;
  // The log is attached before the first step, since Update and LateUpdate write through the
  // pointer without checking it.
  NewNode("starter")->AddComponent<Starter>()->log = &log;
  Step();
  // The routine was started before "update" was logged, so "end" in last place shows that the
  // callback waited even for LateUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "end"}));
}

}  // namespace
