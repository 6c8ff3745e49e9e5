// Tweens: clocks, eases, loops, sequences, jumps, kill by target and target destruction.
#include <gtest/gtest.h>

#include "engine/tween/NodeTweens.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Runs tweens on one node by stepping the engine frame by frame and checking positions, scales and
// callbacks between steps. The fixture's node is built after the EngineTest base, so the engine
// already exists when it is created. Tweens start from their creating call and move on only when
// the test steps. Frame counts assume about sixty frames a second, with a few extra where a tween
// must have finished.
class TweenTest : public grocer::testing::EngineTest {
 protected:
  SceneNode* node = NewNode("n");
  TweenEngine& tweens() { return engine->tweens(); }
};

TEST_F(TweenTest, MoveFinishesOnTimeWithCompletion) {
  bool done = false;
  // At sixty frames a second this moves 0.1 a frame, so the 0.11 tolerance below allows one frame
  // of slack.
  TweenMove(*node, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  Step(16);
  EXPECT_NEAR(node->position().x, 1.5f, 0.11f);
  EXPECT_FALSE(done);
  Step(15);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(node->position().x, 3);
}

TEST_F(TweenTest, GameTimeTweensStopAtTimeScaleZeroRealTimeOnesRun) {
  float game = 0, real = 0;
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { game = v; }).SetEase(Ease::Linear);
  // SetUpdate(true) is the only difference between the two tweens, so it alone decides which one
  // runs while the scale is zero.
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
  engine->time().SetTimeScale(0);
  Step(61);
  EXPECT_FLOAT_EQ(real, 1);
  EXPECT_FLOAT_EQ(game, 0);
  bool fired = false;
  tweens().DelayedCall(0.1f, [&] { fired = true; });
  Step(100);
  EXPECT_FALSE(fired) << "a game-time delayed call waits while the clock is stopped";
  engine->time().SetTimeScale(1);
  Step(61);
  EXPECT_FLOAT_EQ(game, 1);
  EXPECT_TRUE(fired);
}

TEST_F(TweenTest, EaseTable) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {{Ease::Linear, 0.25f, 0.25f}, {Ease::InQuad, 0.5f, 0.25f}, {Ease::OutQuad, 0.5f, 0.75f},
                        {Ease::OutBack, 1.0f, 1.0f},  {Ease::InBack, 0.0f, 0.0f},  {Ease::OutBounce, 1.0f, 1.0f},
                        {Ease::InOutSine, 0.5f, 0.5f}};
  // In-quad squares t, 0.5 giving 0.25; out-quad mirrors it, 1 - 0.25 = 0.75.
  for (const auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease);
  // Out-back overshoots before settling: what popups rely on.
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyStartAfterAnEvenCount) {
  // Two loops of 0.25 s: frame 15 is the turn at x = 1, and 35 frames outlast the whole 0.5 s.
  TweenMove(*node, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Step(15);
  EXPECT_NEAR(node->position().x, 1, 0.07f);
  Step(20);
  EXPECT_FLOAT_EQ(node->position().x, 0);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, SequenceRunsStepsInOrderAndCallbacksOnce) {
  std::vector<std::string> log;
  auto seq = tweens().NewSequence();
  // The steps take 0.2 s and 0.1 s, so the callback is due near frame 18, between the checks at 12
  // and 20.
  seq.Append(TweenScale(*node, Vec3(1.35f), 0.2f)).Append(TweenScale(*node, Vec3(1), 0.1f)).AppendCallback([&] {
    log.push_back("done");
  });
  Step(12);
  EXPECT_NEAR(node->localScale().x, 1.35f, 0.02f);
  EXPECT_TRUE(log.empty());
  Step(8);
  EXPECT_FLOAT_EQ(node->localScale().x, 1);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
  Step(10);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenTest, JumpRisesAndLands) {
  node->SetPosition({0, 0, 0});
  TweenJump(*node, {2, 0, 0}, 3, 1, 0.5f);
  Step(15);
  EXPECT_GT(node->position().y, 2.5f) << "half way up the hop";
  Step(20);
  EXPECT_FLOAT_EQ(node->position().x, 2);
  EXPECT_FLOAT_EQ(node->position().y, 0);
}

TEST_F(TweenTest, KillByTargetAndDestroyedTargetsStopSilently) {
  // Both tweens share this flag, so one check at the end covers the kill and the destroyed target.
  bool completed = false;
  auto handle = TweenMove(*node, {5, 0, 0}, 1).OnComplete([&] { completed = true; });
  Step(10);
  EXPECT_EQ(tweens().KillTarget(node), 1);
  EXPECT_FALSE(handle.IsActive());
  handle.Kill();  // harmless on a dead tween
  auto* other = NewNode("other");
  TweenMove(*other, {5, 0, 0}, 0.1f).OnComplete([&] { completed = true; });
  scene().Destroy(other);
  Step(30);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens().activeCount(), 0u);
  TweenHandle empty;
  EXPECT_FALSE(empty.IsActive());
  empty.Kill();
}

TEST_F(TweenTest, KillWithCompleteAppliesTheEnd) {
  bool completed = false;
  auto h = TweenMove(*node, {4, 0, 0}, 1).OnComplete([&] { completed = true; });
  Step();
  // The end value and the callback arrive inside this call, with no further step.
  h.Kill(true);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(node->position().x, 4);
}

}  // namespace
