// Tween helpers: durations of the velocity variants, clocks, kills, the preset animations and the
// widget tweens (fill, alpha, colour, typing, rectangles, camera size).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Utf8.h"
#include "engine/scene/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "src/tern_library/common/TweenHelper.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Tern_Library::Common::TweenHelper;

namespace {

class TweenHelperTest : public grocer::testing::EngineTest {
 protected:
  SceneNode* node = NewNode("node");
  // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a product
  // a hair below 12, as 0.2 s could give, does not become 11.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// Reads each handle's duration straight after the start, without stepping, and compares it with
// distance divided by speed.
TEST_F(TweenHelperTest, VelocityVariantsTakeTheirDurationFromTheDistance) {
  struct Case {
    std::string name;
    bool underOffsetParent;  // parent at (10, 0, 0), node at local (0, 0, 0)
    std::function<TweenHandle(SceneNode&)> start;
    float duration;
  };
  SceneNode* parent = NewNode("parent");
  parent->SetPosition(Vec3(10, 0, 0));
  // Moving by (3, 4, 0) is 5 units, and at 10 a second takes 0.5 s. Under the parent at x = 10,
  // going to 6 at 3 is 6 units in local space (2 s) but 4 in world space (4/3 s). The local jump
  // still measures from world x = 10 to 0, so at 5 it takes 2 s.
  const std::vector<Case> cases = {
      {"scale from the current 2 to 1 at 2", false,
       [](SceneNode& n) {
         // Set before the start because this overload measures from the node's current scale: from
         // 2 to 1 at 2 a second is 0.5 s.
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
      {"world X from world 10", true, [](SceneNode& n) { return TweenHelper::TweenMoveVelocityX(n, 6.f, 3.f, false); },
       4 / 3.0f},
      {"Y from a start", false, [](SceneNode& n) { return TweenHelper::TweenMoveVelocityY(n, 1.f, 5.f, 2.f); }, 2.0f},
      {"local jump measured in world space", true,
       [](SceneNode& n) { return TweenHelper::TweenJumpVelocity(n, Vec3(0), 1, 1, 5, true); }, 2.0f},
      {"int 0 to 10 at 20", false, [](SceneNode&) { return TweenHelper::TweenIntVelocity(0, 10, 20, [](int) {}); },
       0.5f},
      {"float 1 to 0 at 4", false, [](SceneNode&) { return TweenHelper::TweenFloatVelocity(1, 0, 4, [](float) {}); },
       0.25f},
  };
  for (const Case& c : cases) {
    // A fresh node for each case, so that a start value set by one tween does not alter the
    // distance of the next.
    SceneNode* n = NewNode("moved", c.underOffsetParent ? parent : nullptr);
    EXPECT_NEAR(c.start(*n).Duration(), c.duration, 1e-5) << c.name;
  }
}

TEST_F(TweenHelperTest, VelocityTweenArrivesAfterItsDurationAndANonPositiveSpeedArrivesAtOnce) {
  // One unit of scale at 2 a second lasts 0.5 s, so the check after 0.25 s falls half-way and the
  // one after 0.55 s falls past the end.
  TweenHandle h = TweenHelper::TweenScaleVelocity(*node, 2.f, 1.f, 2.f);
  StepSeconds(0.25f);
  EXPECT_GT(node->localScale().x, 1.0f);
  EXPECT_LT(node->localScale().x, 2.0f);
  StepSeconds(0.3f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);

  grocer::testing::LogCapture log;
  // Dividing by a speed of zero gives no usable duration. The helper logs it and the node still
  // reaches its target, so code waiting for the arrival is not left hanging.
  h = TweenHelper::TweenMoveVelocity(*node, Vec3(4, 0, 0), 0);
  EXPECT_TRUE(log.Contains("velocity must be positive"));
  Step(2);
  EXPECT_EQ(node->position(), Vec3(4, 0, 0));
}

TEST_F(TweenHelperTest, GameClockTweensWaitAtTimeScaleZeroRealTimeOnesDoNot) {
  int game = 0, real = 0;
  // The last argument picks the clock: false follows the game's time scale, true ignores it.
  TweenHelper::TweenDelay(
      0.2f, [&] { ++game; }, false);
  TweenHelper::TweenDelay(
      0.2f, [&] { ++real; }, true);
  // Of the two flags the first asks for local space and the second for real time.
  TweenHandle move = TweenHelper::TweenMoveTime(*node, Vec3(1, 0, 0), 0.2f, false, true);
  engine->time().SetTimeScale(0);
  // A full second of frames, well beyond the 0.2 s delays, so the game-clock one is held back by
  // the time scale and not by a lack of frames.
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
  // Copied before the kill. The node must stay here, neither jumping to the target nor returning
  // to the start.
  const Vec3 reached = node->position();
  TweenHelper::KillTween(move);
  // Long enough for the move to have finished, had it still been running.
  StepSeconds(1);
  EXPECT_EQ(node->position(), reached);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);

  int fired = 0;
  TweenHandle done = TweenHelper::TweenDelay(0, [&] { ++fired; });
  // Shares the counter with the first tween. That it stays at 1 shows two things: a tween that
  // completes does not run OnKill, and killing it afterwards does not either.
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
  // Called before any frame has run, so the scale must still be exactly 1 later on.
  TweenHelper::KillAllTween();
  StepSeconds(0.5f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(node->localScale(), Vec3(1));
}

TEST_F(TweenHelperTest, StartOverloadsSetTheValueFirstAndSingleAxisScaleKeepsTheOthers) {
  // Three different values, so that a tween writing to the wrong axis, or to all of them, would
  // show.
  node->SetLocalScale(Vec3(2, 5, 3));
  TweenHelper::TweenScaleY(*node, 1.f, 4.f, 0.5f);
  // The start value of 1 is applied inside the call, before the first frame.
  EXPECT_EQ(node->localScale(), Vec3(2, 1, 3));
  StepSeconds(0.5f);
  EXPECT_EQ(node->localScale(), Vec3(2, 4, 3));

  SceneNode* parent = NewNode("parent");
  parent->SetPosition(Vec3(0, 10, 0));
  SceneNode* child = NewNode("child", parent);
  TweenHelper::TweenRotate(*child, Vec3(0, 0, 90), Vec3(0, 0, 0), 0.5f, RotateMode::Fast, true);
  EXPECT_NEAR(child->localEulerAngles().z, 90, 1e-3);
  // The flag makes both ends local. With the parent at y = 10, local (1, 0, 0) is world (1, 10,
  // 0), which is what the next check reads.
  TweenHelper::TweenMoveTime(*child, Vec3(1, 0, 0), Vec3(2, 0, 0), 0.5f, true);
  EXPECT_EQ(child->position(), Vec3(1, 10, 0));
  StepSeconds(0.5f);
  EXPECT_EQ(child->position(), Vec3(2, 10, 0));
  // Compares the angle to the unrotated quaternion and not the components, which leaves room for
  // rounding.
  EXPECT_NEAR(AngleBetween(child->localRotation(), Quat(1, 0, 0, 0)), 0, 1e-2);
}

TEST_F(TweenHelperTest, ScaleToShowOvershootsThenSettlesAndScaleToHideEndsAtZero) {
  TweenHelper::ScaleToShow(*node);
  EXPECT_EQ(node->localScale(), Vec3(0));
  float peak = 0;
  // The overshoot lies somewhere between start and end, so the largest scale is collected frame by
  // frame. The 24 frames cover 0.4 s, after which the scale must be back at exactly 1.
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
  // Grows to 1.35 at 0.2 s and is back at 1 by 0.3 s.
  TweenHelper::ScaleConfirm(*node, [&] { ++confirmed; });
  StepSeconds(0.2f);
  EXPECT_NEAR(node->localScale().x, 1.35f, 0.02f);
  StepSeconds(0.1f);
  // One frame beyond the nominal end, so that the last value and the callback do not hang on the
  // rounding of the summed frame times.
  Step();
  EXPECT_EQ(confirmed, 1);
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);

  SceneNode* shaken = NewNode("shaken");
  // Swings to 15 degrees at 0.1 s, across to -15 at 0.3 s and back to 0 at 0.4 s.
  TweenHelper::ShakeFail(*shaken);
  StepSeconds(0.1f);
  EXPECT_NEAR(WrapAngle(shaken->localEulerAngles().z), 15, 0.5f);
  StepSeconds(0.2f);
  // An angle of -15 may be read back as 345; WrapAngle brings both to the same value.
  EXPECT_NEAR(WrapAngle(shaken->localEulerAngles().z), -15, 0.5f);
  StepSeconds(0.1f);
  Step();
  EXPECT_NEAR(WrapAngle(shaken->localEulerAngles().z), 0, 1e-2);

  SceneNode* jumper = NewNode("jumper");
  // Uses the preset's own duration: the hop is at its top after 0.25 s and over after 0.5 s.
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
  // Checked without a step in between, so the move was ended by the call itself.
  EXPECT_FALSE(move.IsActive());
  StepSeconds(0.1f);
  // The squash at 0.1 s: a tenth wider and a tenth lower.
  EXPECT_NEAR(node->localScale().x, 1.1f, 0.01f);
  EXPECT_NEAR(node->localScale().y, 0.9f, 0.01f);
  // A second landing replaces the first instead of fighting it.
  engine::SequenceHandle second = TweenHelper::FallToGroundAnim(*node);
  StepSeconds(0.3f);
  EXPECT_FALSE(second.IsActive());
  // The second landing began while the node was squashed at about 1.1 by 0.9. Ending at 1 shows
  // that the animation returns to normal size and not to the scale it found.
  EXPECT_EQ(node->localScale(), Vec3(1));
  // The move was killed before its first frame, so the node never left the origin.
  EXPECT_EQ(node->position(), Vec3(0));
}

TEST_F(TweenHelperTest, TweensOfADestroyedNodeStopSilently) {
  TweenHandle move = TweenHelper::TweenMoveTime(*node, Vec3(5, 0, 0), 1);
  // Covers a sequence as well as a single tween. Its node is not kept in a variable and is found
  // again by name below.
  engine::SequenceHandle fall = TweenHelper::FallToGroundAnim(*NewNode("other"));
  scene().Destroy(node);
  scene().Destroy(scene().FindByName("other"));
  // Frames are needed both for the deferred destruction and for the tweens to notice that their
  // target is gone.
  Step(3);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fall.IsActive());
}

TEST_F(TweenHelperTest, EasedValueAndTheConfigurationAsset) {
  // Half-way from 2 to 4 is 3.
  EXPECT_FLOAT_EQ(TweenHelper::TweenEasedValue(2, 4, 0.5f, Ease::Linear), 3);
  // OutBack passes its end before settling, so a result above 1 shows that the value is not
  // clamped.
  EXPECT_GT(TweenHelper::TweenEasedValue(0, 1, 0.7f, Ease::OutBack), 1.0f);
  // The curve maps 0.5 to 0.25, and a quarter of the way from 0 to 10 is 2.5.
  EXPECT_FLOAT_EQ(TweenHelper::TweenEasedValue(0, 10, 0.5f, [](float t) { return t * t; }), 2.5f);
  EXPECT_NE(TweenHelper::Ins(), nullptr);
}

TEST_F(TweenHelperTest, MissingConfigurationAssetIsReportedAndTweensStillRun) {
  grocer::testing::LogCapture log;
  // Put in place before Ins() is asked for, so that the lookup meets the unreadable asset.
  engine->assets().Override("resources/Configs SO.json", "{ broken");
  EXPECT_EQ(TweenHelper::Ins(), nullptr);
  EXPECT_TRUE(log.Contains("Configs SO"));
  int fired = 0;
  TweenHelper::TweenDelay(0, [&] { ++fired; });
  Step();
  EXPECT_EQ(fired, 1);
}

// ---- widgets ------------------------------------------------------------------------------------

class TweenHelperUiTest : public TweenHelperTest {
 protected:
  // Puts the component on a new node of its own. The reference holds until that node is destroyed.
  template <class T>
  T& Add(const std::string& name) {
    return *NewNode(name)->AddComponent<T>();
  }
};

TEST_F(TweenHelperUiTest, WidgetVelocityVariantsTakeTheirDurationFromTheDistance) {
  struct Case {
    std::string name;
    std::function<TweenHandle()> start;
    float duration;
  };
  Image& image = Add<Image>("image");
  image.SetFillAmount(0.2f);
  RectTransform& rect = Add<RectTransform>("rect");
  rect.anchoredPosition = Vec2(0, 0);
  Camera& camera = Add<Camera>("camera");
  camera.orthographicSize = 5;
  Label& label = Add<Label>("label");
  // The cases share their widgets and run in list order, which matters: the fill from the current
  // 0.2 (0.8 at 2 is 0.4 s) must come before the one with a start, as that sets the fill to 1 at
  // once.
  const std::vector<Case> cases = {
      {"10 letters at 0.05 s each", [&] { return TweenHelper::TweenRunTextVelocity(label, "0123456789", 0.05f); },
       0.5f},
      {"fill from the current 0.2 to 1 at 2", [&] { return TweenHelper::TweenFillImageVelocity(image, 1.f, 2.f); },
       0.4f},
      {"fill from a start of 1 to 0 at 4", [&] { return TweenHelper::TweenFillImageVelocity(image, 1.f, 0.f, 4.f); },
       0.25f},
      {"anchor 5 units at 10", [&] { return TweenHelper::TweenMoveAnchorVelocity(rect, Vec2(3, 4), 10); }, 0.5f},
      {"anchor from a start", [&] { return TweenHelper::TweenMoveAnchorVelocity(rect, Vec2(0, 6), Vec2(0, 0), 3); },
       2.0f},
      {"anchor X from the current 0 along X only",
       [&] {
         // The Y offset of 100 is a trap. Only the 8 units along X may count, giving 2 s at 4 a
         // second.
         rect.anchoredPosition = Vec2(0, 100);
         return TweenHelper::TweenMoveAnchorVelocityX(rect, -8.f, 4.f);
       },
       2.0f},
      {"anchor Y from a start", [&] { return TweenHelper::TweenMoveAnchorVelocityY(rect, 10.f, 4.f, 2.f); }, 3.0f},
      {"camera size 5 to 2 at 3", [&] { return TweenHelper::TweenOrthoCameraSizeVelocity(camera, 2.f, 3.f); }, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.start().Duration(), c.duration, 1e-5) << c.name;
}

TEST_F(TweenHelperUiTest, WidgetTweensReachTheirTargetsOnTheirOwnClock) {
  // One widget of each kind. Two such sets get the same tweens on different clocks.
  struct Set {
    Image* image;
    Label* label;
    CanvasGroup* group;
    RectTransform* rect;
    Camera* camera;
  };
  auto make = [&](bool realtime) {
    const std::string tag = realtime ? "real" : "game";
    Set s{&Add<Image>(tag + "image"), &Add<Label>(tag + "label"), &Add<CanvasGroup>(tag + "group"),
          &Add<RectTransform>(tag + "rect"), &Add<Camera>(tag + "camera")};
    // Three different colour channels, so the check at the end can tell that the alpha tween left
    // them alone.
    s.image->colour = Colour(0.2f, 0.4f, 0.6f, 1);
    TweenHelper::TweenFillImageTime(*s.image, 1.f, 0.25f, 0.5f, realtime);
    TweenHelper::TweenChangeAlphaImage(*s.image, 0.1f, 0.5f, realtime);
    TweenHelper::TweenChangeAlphaText(*s.label, 0.f, 1.f, 0.5f, realtime);
    TweenHelper::TweenChangeAlphaCanvasGroup(*s.group, 0.3f, 0.5f, realtime);
    TweenHelper::TweenMoveAnchorTime(*s.rect, Vec2(40, -20), 0.5f, realtime);
    TweenHelper::TweenSizeDelta(*s.rect, Vec2(300, 50), 0.5f, realtime);
    TweenHelper::TweenOrthoCameraSize(*s.camera, 8.f, 0.5f, realtime);
    return s;
  };
  auto near = [](float a, float b) { return std::abs(a - b) < 1e-5f; };
  // True only when every value has arrived, so one lagging tween is enough to make it false.
  auto reached = [&](const Set& s) {
    const Colour c = s.image->colour;
    return near(s.image->fillAmount(), 0.25f) && near(c.r, 0.2f) && near(c.g, 0.4f) && near(c.b, 0.6f) &&
           near(c.a, 0.1f) && near(s.label->colour.a, 1) && near(s.group->alpha, 0.3f) &&
           near(s.rect->anchoredPosition.x, 40) && near(s.rect->anchoredPosition.y, -20) &&
           near(s.rect->sizeDelta.x, 300) && near(s.rect->sizeDelta.y, 50) && near(s.camera->orthographicSize, 8);
  };
  const Set game = make(false), real = make(true);
  EXPECT_FLOAT_EQ(game.image->fillAmount(), 1) << "a start is set at once";
  EXPECT_FLOAT_EQ(game.label->colour.a, 0);
  engine->time().SetTimeScale(0);
  StepSeconds(0.6f);
  EXPECT_TRUE(reached(real));
  // This alone would hold if just one game-clock tween were waiting, so the lines below check
  // three of them separately.
  EXPECT_FALSE(reached(game));
  EXPECT_FLOAT_EQ(game.image->fillAmount(), 1);
  EXPECT_FLOAT_EQ(game.group->alpha, 1);
  EXPECT_EQ(game.rect->anchoredPosition, Vec2(0, 0));
  engine->time().SetTimeScale(1);
  StepSeconds(0.6f);
  EXPECT_TRUE(reached(game));
}

TEST_F(TweenHelperUiTest, OneAxisRectangleTweensLeaveTheOtherAxisToWhoeverSetsIt) {
  RectTransform& rect = Add<RectTransform>("rect");
  rect.sizeDelta = Vec2(10, 10);
  rect.anchoredPosition = Vec2(5, 5);
  TweenHelper::TweenSizeDeltaY(rect, 90.f, 0.5f);
  TweenHelper::TweenMoveAnchorTimeX(rect, 0.f, 50.f, 0.5f);
  // Runs beside the X tween on the same rectangle. If either wrote the whole vector, it would
  // overwrite the other's progress.
  TweenHelper::TweenMoveAnchorTimeY(rect, -30.f, 0.5f);
  EXPECT_EQ(rect.anchoredPosition, Vec2(0, 5));
  StepSeconds(0.25f);
  // A change from outside, half-way through the height tween. The width of 70 must survive to the
  // end.
  rect.sizeDelta.x = 70;
  StepSeconds(0.3f);
  EXPECT_EQ(rect.sizeDelta, Vec2(70, 90));
  EXPECT_EQ(rect.anchoredPosition, Vec2(50, -30));
}

TEST_F(TweenHelperUiTest, TypingShowsWholeLettersAndTagsLinearly) {
  Label& label = Add<Label>("label");
  label.text = "old";
  // Letters, two of them two bytes long, inside colour and bold tags.
  const std::string st = "<color=#ff0000>Caf\xC3\xA9</color> <b>na\xC3\xAFve</b> end!";
  // What a reader sees, without the tags: "Café naïve end!", which is 15 letters.
  const std::string shown = StripRichText(st);
  // Counts decoded letters and not bytes, of which the two accented letters take two each.
  const size_t letters = DecodeUtf8(shown).size();
  TweenHelper::TweenRunTextTime(label, st, 1.f);
  std::vector<std::string> seen;
  // One second is 60 frames; one more makes sure that the end is included.
  for (int i = 0; i < 61; ++i) {
    Step();
    // Records a text only when it changes. Fifteen letters over 60 frames leave about four frames
    // for each, so no state is skipped between two steps.
    if (seen.empty() || seen.back() != label.text) seen.push_back(label.text);
  }
  ASSERT_EQ(seen.back(), st);
  // 16 entries for 15 letters: the empty text, which replaces "old", and then one for each letter.
  EXPECT_EQ(seen.size(), letters + 1) << "one new letter at a time, from an empty text";
  for (size_t i = 0; i < seen.size(); ++i) {
    const std::string& t = seen[i];
    // A string that ends inside a two-byte letter would not come back unchanged from decoding and
    // encoding.
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(t)), t) << "a letter cut in half: " << t;
    size_t angles = 0;
    for (char c : t) angles += c == '<' ? 1 : 0;
    // The sample has no angle bracket outside its tags, so each one must belong to a complete tag.
    // A half-written tag would leave a bracket over.
    EXPECT_EQ(angles, RichTextTagSpans(t).size()) << "a tag cut in half: " << t;
    // Entry i shows exactly the first i letters, whatever tags surround them.
    EXPECT_EQ(DecodeUtf8(StripRichText(t)), DecodeUtf8(shown).substr(0, i)) << t;
  }

  // Linear: half the time shows half the letters.
  TweenHelper::TweenRunTextTime(label, "abcdefghij", 1.f);
  StepSeconds(0.5f);
  // Ten letters in one second make five at the half; one either way allows for frame rounding.
  EXPECT_NEAR(static_cast<double>(label.text.size()), 5.0, 1.0);
}

TEST_F(TweenHelperUiTest, TweensOfADestroyedWidgetStopSilently) {
  Image& image = Add<Image>("image");
  Label& label = Add<Label>("label");
  TweenHandle fill = TweenHelper::TweenFillImageTime(image, 0.f, 1.f);
  // Eleven letters at 0.1 s each last 1.1 s, so like the two one-second tweens this one is still
  // running when its widget goes.
  TweenHandle typing = TweenHelper::TweenRunTextVelocity(label, "hello there", 0.1f);
  TweenHandle colour = TweenHelper::TweenerColorText(label, Colour::Red(), Colour::Black(), 1.f);
  StepSeconds(0.2f);
  scene().Destroy(&image.node());
  scene().Destroy(&label.node());
  Step(3);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(typing.IsActive());
  EXPECT_FALSE(colour.IsActive());
}

}  // namespace
