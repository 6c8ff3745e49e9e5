// Tween helpers: durations of the velocity variants, clocks, kills and the preset animations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/tween/TweenEngine.h"
#include "src/tern_library/common/TweenHelper.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Tern_Library::Common::TweenHelper;

namespace {

class TweenHelperTest : public grocer::testing::EngineTest {
 protected:
  SceneNode* node = NewNode("node");
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(TweenHelperTest, VelocityVariantsTakeTheirDurationFromTheDistance) {
  struct Case {
    std::string name;
    bool underOffsetParent;  // parent at (10, 0, 0), node at local (0, 0, 0)
    std::function<TweenHandle(SceneNode&)> start;
    float duration;
  };
  SceneNode* parent = NewNode("parent");
  parent->SetPosition(Vec3(10, 0, 0));
  const std::vector<Case> cases = {
      {"scale from the current 2 to 1 at 2", false,
       [](SceneNode& n) {
         n.SetLocalScale(Vec3(2));
         return TweenHelper::TweenScaleVelocity(n, 1.f, 2.f);
       },
       0.5f},
      {"scale with start 2 to 1 at 2", false,
       [](SceneNode& n) { return TweenHelper::TweenScaleVelocity(n, 2.f, 1.f, 2.f); }, 0.5f},
      {"move 5 units at 10", false, [](SceneNode& n) { return TweenHelper::TweenMoveVelocity(n, Vec3(3, 4, 0), 10); },
       0.5f},
      {"move from a start", false,
       [](SceneNode& n) { return TweenHelper::TweenMoveVelocity(n, Vec3(1, 0, 0), Vec3(1, 0, 5), 2); }, 2.5f},
      {"local X from local 0", true, [](SceneNode& n) { return TweenHelper::TweenMoveVelocityX(n, 6.f, 3.f, true); },
       2.0f},
      {"world X from world 10", true,
       [](SceneNode& n) { return TweenHelper::TweenMoveVelocityX(n, 6.f, 3.f, false); }, 4 / 3.0f},
      {"Y from a start", false, [](SceneNode& n) { return TweenHelper::TweenMoveVelocityY(n, 1.f, 5.f, 2.f); },
       2.0f},
      {"local jump measured in world space", true,
       [](SceneNode& n) { return TweenHelper::TweenJumpVelocity(n, Vec3(0), 1, 1, 5, true); }, 2.0f},
      {"int 0 to 10 at 20", false, [](SceneNode&) { return TweenHelper::TweenIntVelocity(0, 10, 20, [](int) {}); },
       0.5f},
      {"float 1 to 0 at 4", false,
       [](SceneNode&) { return TweenHelper::TweenFloatVelocity(1, 0, 4, [](float) {}); }, 0.25f},
  };
  for (const Case& c : cases) {
    SceneNode* n = NewNode("moved", c.underOffsetParent ? parent : nullptr);
    EXPECT_NEAR(c.start(*n).Duration(), c.duration, 1e-5) << c.name;
  }
}

TEST_F(TweenHelperTest, VelocityTweenArrivesAfterItsDurationAndANonPositiveSpeedArrivesAtOnce) {
  TweenHandle h = TweenHelper::TweenScaleVelocity(*node, 2.f, 1.f, 2.f);
  StepSeconds(0.25f);
  EXPECT_GT(node->localScale().x, 1.0f);
  EXPECT_LT(node->localScale().x, 2.0f);
  StepSeconds(0.3f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);

  grocer::testing::LogCapture log;
  h = TweenHelper::TweenMoveVelocity(*node, Vec3(4, 0, 0), 0);
  EXPECT_TRUE(log.Contains("velocity must be positive"));
  Step(2);
  EXPECT_EQ(node->position(), Vec3(4, 0, 0));
}

TEST_F(TweenHelperTest, GameClockTweensWaitAtTimeScaleZeroRealTimeOnesDoNot) {
  int game = 0, real = 0;
  TweenHelper::TweenDelay(0.2f, [&] { ++game; }, false);
  TweenHelper::TweenDelay(0.2f, [&] { ++real; }, true);
  TweenHandle move = TweenHelper::TweenMoveTime(*node, Vec3(1, 0, 0), 0.2f, false, true);
  engine->time().SetTimeScale(0);
  Step(60);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_FALSE(move.IsActive()) << "a real-time move ends while the game is paused";
  engine->time().SetTimeScale(1);
  StepSeconds(0.25f);
  EXPECT_EQ(game, 1);
}

TEST_F(TweenHelperTest, KillTweenStopsARunningTweenWhereItIsAndIgnoresEndedOrEmptyHandles) {
  int completed = 0, killed = 0;
  TweenHandle move = TweenHelper::TweenMoveTime(*node, Vec3(10, 0, 0), 1);
  move.OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  StepSeconds(0.5f);
  const Vec3 reached = node->position();
  TweenHelper::KillTween(move);
  StepSeconds(1);
  EXPECT_EQ(node->position(), reached);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);

  int fired = 0;
  TweenHandle done = TweenHelper::TweenDelay(0, [&] { ++fired; });
  done.OnKill([&] { ++killed; });
  Step();
  ASSERT_EQ(fired, 1);
  TweenHelper::KillTween(done);
  TweenHelper::KillTween(TweenHandle{});
  EXPECT_EQ(killed, 1);
}

TEST_F(TweenHelperTest, KillAllTweenStopsEverythingWithoutCompleting) {
  int completed = 0;
  TweenHelper::TweenDelay(0.1f, [&] { ++completed; });
  TweenHelper::TweenScale(*node, 3, 0.1f);
  TweenHelper::KillAllTween();
  StepSeconds(0.5f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(node->localScale(), Vec3(1));
}

TEST_F(TweenHelperTest, StartOverloadsSetTheValueFirstAndSingleAxisScaleKeepsTheOthers) {
  node->SetLocalScale(Vec3(2, 5, 3));
  TweenHelper::TweenScaleY(*node, 1.f, 4.f, 0.5f);
  EXPECT_EQ(node->localScale(), Vec3(2, 1, 3));
  StepSeconds(0.5f);
  EXPECT_EQ(node->localScale(), Vec3(2, 4, 3));

  SceneNode* parent = NewNode("parent");
  parent->SetPosition(Vec3(0, 10, 0));
  SceneNode* child = NewNode("child", parent);
  TweenHelper::TweenRotate(*child, Vec3(0, 0, 90), Vec3(0, 0, 0), 0.5f, RotateMode::Fast, true);
  EXPECT_NEAR(child->localEulerAngles().z, 90, 1e-3);
  TweenHelper::TweenMoveTime(*child, Vec3(1, 0, 0), Vec3(2, 0, 0), 0.5f, true);
  EXPECT_EQ(child->position(), Vec3(1, 10, 0));
  StepSeconds(0.5f);
  EXPECT_EQ(child->position(), Vec3(2, 10, 0));
  EXPECT_NEAR(AngleBetween(child->localRotation(), Quat(1, 0, 0, 0)), 0, 1e-2);
}

TEST_F(TweenHelperTest, ScaleToShowOvershootsThenSettlesAndScaleToHideEndsAtZero) {
  TweenHelper::ScaleToShow(*node);
  EXPECT_EQ(node->localScale(), Vec3(0));
  float peak = 0;
  for (int i = 0; i < 24; ++i) {
    Step();
    peak = std::max(peak, node->localScale().x);
  }
  EXPECT_GT(peak, 1.0f);
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);

  TweenHandle hide = TweenHelper::ScaleToHide(*node);
  StepSeconds(0.4f);
  EXPECT_FALSE(hide.IsActive());
  EXPECT_EQ(node->localScale(), Vec3(0));
}

TEST_F(TweenHelperTest, SequencePresetsFollowTheirTimings) {
  int confirmed = 0;
  TweenHelper::ScaleConfirm(*node, [&] { ++confirmed; });
  StepSeconds(0.2f);
  EXPECT_NEAR(node->localScale().x, 1.35f, 0.02f);
  StepSeconds(0.1f);
  Step();
  EXPECT_EQ(confirmed, 1);
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);

  SceneNode* shaken = NewNode("shaken");
  TweenHelper::ShakeFail(*shaken);
  StepSeconds(0.1f);
  EXPECT_NEAR(WrapAngle(shaken->localEulerAngles().z), 15, 0.5f);
  StepSeconds(0.2f);
  EXPECT_NEAR(WrapAngle(shaken->localEulerAngles().z), -15, 0.5f);
  StepSeconds(0.1f);
  Step();
  EXPECT_NEAR(WrapAngle(shaken->localEulerAngles().z), 0, 1e-2);

  SceneNode* jumper = NewNode("jumper");
  TweenHandle jump = TweenHelper::JumpTo(*jumper, Vec3(2, 0, 0));
  StepSeconds(0.25f);
  EXPECT_NEAR(jumper->position().y, 3, 0.1f) << "one hop of power 3 peaks half-way";
  StepSeconds(0.25f);
  EXPECT_FALSE(jump.IsActive());
  EXPECT_EQ(jumper->position(), Vec3(2, 0, 0));
}

TEST_F(TweenHelperTest, FallToGroundKillsTheNodesRunningTweensFirst) {
  TweenHandle move = TweenHelper::TweenMoveTime(*node, Vec3(5, 0, 0), 1);
  TweenHelper::FallToGroundAnim(*node);
  EXPECT_FALSE(move.IsActive());
  StepSeconds(0.1f);
  EXPECT_NEAR(node->localScale().x, 1.1f, 0.01f);
  EXPECT_NEAR(node->localScale().y, 0.9f, 0.01f);
  // A second landing replaces the first instead of fighting it.
  engine::SequenceHandle second = TweenHelper::FallToGroundAnim(*node);
  StepSeconds(0.3f);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(node->localScale(), Vec3(1));
  EXPECT_EQ(node->position(), Vec3(0));
}

TEST_F(TweenHelperTest, TweensOfADestroyedNodeStopSilently) {
  TweenHandle move = TweenHelper::TweenMoveTime(*node, Vec3(5, 0, 0), 1);
  engine::SequenceHandle fall = TweenHelper::FallToGroundAnim(*NewNode("other"));
  scene().Destroy(node);
  scene().Destroy(scene().FindByName("other"));
  Step(3);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fall.IsActive());
}

TEST_F(TweenHelperTest, EasedValueAndTheConfigurationAsset) {
  EXPECT_FLOAT_EQ(TweenHelper::TweenEasedValue(2, 4, 0.5f, Ease::Linear), 3);
  EXPECT_GT(TweenHelper::TweenEasedValue(0, 1, 0.7f, Ease::OutBack), 1.0f);
  EXPECT_FLOAT_EQ(TweenHelper::TweenEasedValue(0, 10, 0.5f, [](float t) { return t * t; }), 2.5f);
  EXPECT_NE(TweenHelper::Ins(), nullptr);
}

TEST_F(TweenHelperTest, MissingConfigurationAssetIsReportedAndTweensStillRun) {
  grocer::testing::LogCapture log;
  engine->assets().Override("resources/Configs SO.json", "{ broken");
  EXPECT_EQ(TweenHelper::Ins(), nullptr);
  EXPECT_TRUE(log.Contains("Configs SO"));
  int fired = 0;
  TweenHelper::TweenDelay(0, [&] { ++fired; });
  Step();
  EXPECT_EQ(fired, 1);
}

}  // namespace
