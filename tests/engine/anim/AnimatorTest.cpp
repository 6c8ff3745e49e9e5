// Animators driven the way characters use them: triggers and parameters move the state machine,
// clip events reach the node's components at their times, and bad names or assets only log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Stands in for the character's script: records each event with the game time and argument.
struct EventLog : Component {
  struct Entry {
    std::string name;
    double time;
    std::string argument;
  };
  std::vector<Entry> entries;
  // What to do on AnimationFinished, as the customer does (trigger "Finish Animation").
  std::string triggerOnFinish;
  // A state to jump to on HoldItem, as a script that cuts an animation short might.
  std::string playOnHold;

  bool OnAnimationEvent(std::string_view name) override {
    auto* animator = GetComponent<Animator>();
    const AnimationEvent* e = animator->firingEvent();
    entries.push_back({std::string(name), engine().time().time(), e ? e->stringParameter : "?"});
    if (name == "AnimationFinished" && !triggerOnFinish.empty()) animator->SetTrigger(triggerOnFinish);
    if (name == "HoldItem" && !playOnHold.empty()) animator->Play(playOnHold);
    return true;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
  }
};

class AnimatorTest : public grocer::testing::EngineTest {
 protected:
  Animator* MakeAnimator(const std::string& controller, bool withLog = true) {
    SceneNode* node = NewNode("Model");
    if (withLog) log = node->AddComponent<EventLog>();
    auto* a = node->AddComponent<Animator>();
    a->SetController(controller);
    return a;
  }
  std::string State(const Animator& a) const { return a.currentStateInfo().name; }
  // Frames until the animator leaves `state`, at most `cap`.
  int FramesIn(Animator& a, const std::string& state, int cap = 600) {
    int frames = 0;
    while (State(a) == state && frames < cap) {
      Step();
      ++frames;
    }
    return frames;
  }

  EventLog* log = nullptr;
};

TEST_F(AnimatorTest, PickUpClipsFireTheirThreeEventsInOrderAtTheirTimes) {
  struct Case {
    const char* trigger;
    const char* state;
    const char* after;  // where "Finish Animation" leads
  };
  for (const Case& c : {Case{"PickUpProduct_Low", "PickUp_Low", "CrouchIdle"},
                        Case{"PickUpProduct_Medium", "PickUp_Medium", "LookAround"},
                        Case{"PickUpProduct_High", "PickUp_High", "LookAround"}}) {
    SCOPED_TRACE(c.state);
    Animator* a = MakeAnimator("samples/Customer");
    log->triggerOnFinish = "Finish Animation";
    a->Play("LookAround");
    a->SetTrigger(c.trigger);
    Step();
    ASSERT_EQ(State(*a), c.state);
    const double entered = engine->time().time();  // the state starts playing next frame
    const AnimationClip* clip = a->controllerAsset()->clips.Find(c.state);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->events.size(), 3u);

    ASSERT_TRUE(StepUntil([&] { return log->entries.size() >= 3; }, 300));
    EXPECT_EQ(log->names(), (std::vector<std::string>{"HoldItem", "ReleaseItem", "AnimationFinished"}));
    for (size_t i = 0; i < 3; ++i) {
      // Each fires in the first frame whose playback reaches its time.
      const double late = log->entries[i].time - entered - clip->events[i].time;
      EXPECT_GE(late, -1e-6) << log->entries[i].name;
      EXPECT_LT(late, kFrame + 1e-6) << log->entries[i].name;
    }
    // The trigger set by the receiver during the event is taken in the same step.
    EXPECT_EQ(State(*a), c.after);
    Step(120);
    EXPECT_EQ(log->entries.size(), 3u) << "a finished clip fires nothing more";
  }
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionTakesThemAndAreConsumed) {
  Animator* a = MakeAnimator("samples/Customer");
  ASSERT_EQ(State(*a), "Idle");

  // No transition out of Idle tests this trigger: it stays set.
  a->SetTrigger("PickUpProduct_Low");
  Step(10);
  EXPECT_EQ(State(*a), "Idle");
  a->Play("LookAround");
  Step();
  EXPECT_EQ(State(*a), "PickUp_Low");

  // Taken once: back in a state that tests it, nothing happens.
  a->Play("CrouchIdle");
  Step(5);
  EXPECT_EQ(State(*a), "CrouchIdle");

  // A reset trigger is gone.
  a->SetTrigger("Stand Up");
  a->ResetTrigger("Stand Up");
  Step(5);
  EXPECT_EQ(State(*a), "CrouchIdle");

  // An any-state transition cross-fades: both states report until it ends.
  a->SetTrigger("Looking For Product");
  Step();
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_EQ(State(*a), "CrouchIdle");
  EXPECT_EQ(a->nextStateInfo().name, "LookAround");
  ASSERT_TRUE(StepUntil([&] { return !a->IsInTransition(); }, 30));
  EXPECT_EQ(State(*a), "LookAround");
  EXPECT_EQ(a->nextStateInfo().name, "");
  Step(30);
  EXPECT_EQ(State(*a), "LookAround") << "the trigger was consumed, so it is not entered again";
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesWhenTheClipEnds) {
  Animator* a = MakeAnimator("samples/Customer");
  a->Play("StandUp");
  const float length = a->currentStateInfo().length;
  EXPECT_FLOAT_EQ(length, 0.6f);
  const int frames = FramesIn(*a, "StandUp");
  EXPECT_EQ(State(*a), "LookAround");
  EXPECT_NEAR(frames * kFrame, length, kFrame + 1e-9);

  // Playback speed stretches it.
  a->speed = 0.5f;
  a->Play("StandUp");
  EXPECT_NEAR(FramesIn(*a, "StandUp") * kFrame, 2 * length, kFrame + 1e-9);

  // The engine's time scale holds it.
  a->Play("StandUp");
  engine->time().SetTimeScale(0);
  Step(200);
  EXPECT_EQ(State(*a), "StandUp");
  EXPECT_FLOAT_EQ(a->currentStateInfo().normalizedTime, 0);
}

TEST_F(AnimatorTest, BoolAndFloatConditionsPickTheState) {
  Animator* a = MakeAnimator("samples/Customer");
  auto settle = [&] {
    Step();
    StepUntil([&] { return !a->IsInTransition(); }, 60);
  };
  struct Case {
    float speed;
    bool handingMoney;
    const char* state;
  };
  // Applied in order; each row starts from the previous row's state.
  for (const Case& c : {Case{0.1f, false, "Idle"},  // Greater 0.1 is strict
                        Case{1.5f, false, "Walk"}, Case{0.05f, false, "Idle"}, Case{0.0f, true, "HandMoney"},
                        Case{0.0f, false, "Idle"}}) {
    a->SetFloat("Speed", c.speed);
    a->SetBool("Handing Money", c.handingMoney);
    settle();
    EXPECT_EQ(State(*a), c.state) << "Speed " << c.speed << " money " << c.handingMoney;
  }
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(a->GetBool("Handing Money"));

  // Enabling again starts over: defaults and the entry state, as for a pooled character.
  a->SetFloat("Speed", 2);
  settle();
  ASSERT_EQ(State(*a), "Walk");
  a->node().SetActive(false);
  a->node().SetActive(true);
  EXPECT_EQ(State(*a), "Idle");
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
}

// A tiny controller for loops, ints and speed parameters, written the way designers write them.
constexpr const char* kSpinner = R"({
  "parameters": [{"name": "Mode", "type": "Int", "default": 0}, {"name": "Rate", "type": "Float", "default": 1}],
  "clips": [
    {"name": "Spin", "length": 0.25, "loop": true, "events": [
      {"time": 0.15, "function": "Tick", "string": "b"}, {"time": 0.05, "function": "Tick", "string": "a"}]},
    {"name": "Rest", "length": 1.0, "loop": true}],
  "states": [
    {"name": "Spin", "clip": "Spin", "speedParameter": "Rate", "transitions": [
      {"to": "Rest", "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]}]},
    {"name": "Rest", "clip": "Rest", "transitions": [
      {"to": "Spin", "conditions": [{"parameter": "Mode", "mode": "NotEqual", "threshold": 2}]}]}]
})";

TEST_F(AnimatorTest, LoopingEventsFireOncePerLoopInOrderEvenInOneLongFrame) {
  engine->assets().Override("animation/test/Spinner.json", kSpinner);
  Animator* a = MakeAnimator("test/Spinner");
  // One frame of 1/3 s at time scale 10: 3.33 s of playback, thirteen and a bit loops.
  engine->time().SetTimeScale(10);
  engine->Step(1.0 / 3.0);
  engine->time().SetTimeScale(1);
  Step(20);  // and 20 ordinary frames
  const double played = a->currentStateInfo().normalizedTime * 0.25;
  EXPECT_NEAR(played, 10.0 / 3.0 + 20 * kFrame, 1e-4);

  auto expected = [&](double at) { return played < at ? 0 : static_cast<int>((played - at) / 0.25) + 1; };
  ASSERT_EQ(static_cast<int>(log->entries.size()), expected(0.05) + expected(0.15));
  // Sorted by time within the clip, whatever the file order: a, b, a, b, ...
  for (size_t i = 0; i < log->entries.size(); ++i)
    ASSERT_EQ(log->entries[i].argument, i % 2 == 0 ? "a" : "b") << "event " << i;

  // The speed parameter scales playback; an int condition switches state.
  a->SetFloat("Rate", 0);
  const size_t before = log->entries.size();
  Step(60);
  EXPECT_EQ(log->entries.size(), before);
  a->SetInteger("Mode", 2);
  Step();
  EXPECT_EQ(State(*a), "Rest");
  a->SetInteger("Mode", 3);
  Step();
  EXPECT_EQ(State(*a), "Spin");
}

TEST_F(AnimatorTest, AReceiverThatJumpsElsewhereCutsTheClipShort) {
  Animator* a = MakeAnimator("samples/Customer");
  log->playOnHold = "Idle";
  a->Play("PickUp_Low");
  // One long frame passes all three events; the jump made at the first ends the clip there.
  engine->time().SetTimeScale(10);
  engine->Step(1.0 / 3.0);
  EXPECT_EQ(log->names(), (std::vector<std::string>{"HoldItem"}));
  EXPECT_EQ(State(*a), "Idle");
}

TEST_F(AnimatorTest, UnknownNamesLogOnceAndChangeNothing) {
  Animator* a = MakeAnimator("samples/Customer");
  LogCapture capture;
  for (int i = 0; i < 3; ++i) {
    a->SetTrigger("Wave");
    a->SetFloat("Sped", 1);
    a->SetTrigger("Handing Money");  // a Bool, not a trigger
    a->Play("Dance");
    Step();
  }
  EXPECT_EQ(capture.errors().size(), 4u);
  EXPECT_TRUE(capture.Contains("no parameter \"Wave\""));
  EXPECT_TRUE(capture.Contains("no parameter \"Sped\""));
  EXPECT_TRUE(capture.Contains("\"Handing Money\" of controller \"samples/Customer\" is a Bool"));
  EXPECT_TRUE(capture.Contains("no state \"Dance\""));
  EXPECT_FALSE(a->HasParameter("Wave"));
  EXPECT_TRUE(a->HasParameter("Speed"));
  EXPECT_EQ(State(*a), "Idle");
  a->SetFloat("Speed", 1);
  StepUntil([&] { return State(*a) == "Walk"; }, 30);
  EXPECT_EQ(State(*a), "Walk") << "the animator carries on";
}

TEST_F(AnimatorTest, EventWithoutReceiverLogsOnceAndPlayCarriesOn) {
  Animator* a = MakeAnimator("samples/Customer", false);
  LogCapture capture;
  for (int i = 0; i < 2; ++i) {
    a->Play("PickUp_Medium");
    Step(80);
  }
  EXPECT_EQ(capture.errors().size(), 3u) << "one line for each of the three functions";
  EXPECT_TRUE(capture.Contains("animation event \"HoldItem\" from clip \"PickUp_Medium\""));
  EXPECT_GT(a->currentStateInfo().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, MissingOrMalformedControllersAreReported) {
  {
    LogCapture capture;
    Animator* a = MakeAnimator("samples/NoSuchController");
    EXPECT_TRUE(capture.Contains("animation/samples/NoSuchController.json"));
    EXPECT_TRUE(capture.Contains("stays idle"));
    const size_t logged = capture.errors().size();
    a->SetTrigger("Looking For Product");
    a->Play("Idle");
    Step(10);
    EXPECT_EQ(capture.errors().size(), logged) << "an idle animator does not log every call";
    EXPECT_EQ(State(*a), "");
    EXPECT_EQ(a->controllerAsset(), nullptr);
  }
  {
    engine->assets().Override("animation/test/Broken.json", "{\"states\": [\n  {\"name\": \"A\",]\n}");
    LogCapture capture;
    MakeAnimator("test/Broken");
    EXPECT_TRUE(capture.Contains("animation/test/Broken.json:2:")) << "file and line of the syntax error";
  }
  {
    // Readable but wrong: each fault is named by its place, and the sound parts still play.
    engine->assets().Override("animation/test/Faulty.json", R"({
      "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "N", "type": "Number"}],
      "clips": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "Late"}]}],
      "states": [
        {"name": "A", "clip": "A", "transitions": [
          {"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]},
          {"to": "Nowhere", "conditions": [{"parameter": "Go", "mode": "If"}]},
          {"to": "B", "conditions": [{"parameter": "Go", "mode": "Greater"}]}]},
        {"name": "B", "clip": "Missing", "speeed": 2}]
    })");
    LogCapture capture;
    Animator* a = MakeAnimator("test/Faulty");
    EXPECT_TRUE(capture.Contains("animation/test/Faulty.json at /parameters/1/type"));
    EXPECT_TRUE(capture.Contains("at /clips/0/events/0: event \"Late\" lies outside the clip"));
    EXPECT_TRUE(capture.Contains("at /states/0/transitions/1/to: no state named \"Nowhere\""));
    EXPECT_TRUE(capture.Contains("at /states/0/transitions/2/conditions/0/mode: Greater does not apply"));
    EXPECT_TRUE(capture.Contains("at /states/1/clip: no clip named \"Missing\""));
    EXPECT_TRUE(capture.Contains("at /states/1: unknown member \"speeed\""));
    a->SetTrigger("Go");
    Step();
    EXPECT_EQ(State(*a), "B");
  }
}

}  // namespace
