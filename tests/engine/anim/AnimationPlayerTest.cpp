// A box lid on the transform-clip player: posed at any time, played both ways, built from a
// template, with its clip events reaching the lid's script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;

namespace {

// Plays the part of the lid's script: the clips call Open() and Close().
struct LidScript : Component {
  std::vector<std::string> calls;
  bool OnAnimationEvent(std::string_view name) override {
    calls.emplace_back(name);
    return name == "Open" || name == "Close";
  }
};

constexpr const char* kBoxTemplate = R"({
  "name": "TestBox",
  "components": [{"type": "AnimationPlayer", "fields": {"clipSet": "samples/BoxLid"}}],
  "children": [{"name": "Lid", "position": [0, 0.3, -0.2]}]
})";

class AnimationPlayerTest : public grocer::testing::EngineTest {
 protected:
  AnimationPlayerTest() {
    engine->assets().Override("templates/test/TestBox.json", kBoxTemplate);
    box = SceneBuilder::Instantiate(*engine, scene(), "TestBox");
    player = box->GetComponent<AnimationPlayer>();
    script = box->AddComponent<LidScript>();
    lid = box->Find("Lid");
  }
  // Degrees between the lid's rotation and a tilt about X.
  float OffBy(float tiltDegrees) const {
    return AngleBetween(lid->localRotation(), QuatFromEuler({tiltDegrees, 0, 0}));
  }

  SceneNode* box = nullptr;
  AnimationPlayer* player = nullptr;
  LidScript* script = nullptr;
  SceneNode* lid = nullptr;
};

TEST_F(AnimationPlayerTest, LidClipIsSampledAtStartMiddleAndEnd) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(lid, nullptr);
  struct Case {
    const char* clip;
    float time;
    float tilt;
  };
  for (const Case& c : {Case{"Open", 0, 0}, Case{"Open", 0.25f, -55}, Case{"Open", 0.5f, -110}, Case{"Open", 9, -110},
                        Case{"Close", 0.125f, -82.5f}, Case{"Close", 0.5f, 0}}) {
    ASSERT_TRUE(player->Sample(c.clip, c.time));
    EXPECT_LT(OffBy(c.tilt), 0.01f) << c.clip << " at " << c.time;
  }
  // Only rotation is animated: the lid keeps its place on the box.
  EXPECT_EQ(lid->localPosition(), Vec3(0, 0.3f, -0.2f));
  EXPECT_TRUE(script->calls.empty()) << "sampling fires no events";
}

TEST_F(AnimationPlayerTest, OpenAndClosePlayThroughTheirEventsAndStop) {
  ASSERT_TRUE(player->Play("Open"));
  EXPECT_TRUE(player->IsPlaying("Open"));
  Step(5);  // 0.083 s: before the event at 0.1 s
  EXPECT_TRUE(script->calls.empty());
  EXPECT_GT(OffBy(0), 1.0f) << "the lid is on its way";
  ASSERT_TRUE(StepUntil([&] { return !player->IsPlaying(); }, 60));
  EXPECT_EQ(script->calls, (std::vector<std::string>{"Open"}));
  EXPECT_LT(OffBy(-110), 0.01f);
  EXPECT_FLOAT_EQ(player->time(), 0.5f);

  // "Open" played backwards closes the lid, passing the event again.
  player->Play("Open", -1);
  ASSERT_TRUE(StepUntil([&] { return !player->IsPlaying(); }, 60));
  EXPECT_EQ(script->calls, (std::vector<std::string>{"Open", "Open"}));
  EXPECT_LT(OffBy(0), 0.01f);

  // Sampling mid-play stops playback on the sampled pose (a box back in its pool).
  player->Play("Close");
  Step(3);
  player->Sample("Open", 0);
  EXPECT_FALSE(player->IsPlaying());
  Step(60);
  EXPECT_LT(OffBy(0), 0.01f);
  EXPECT_EQ(script->calls.size(), 2u);
}

TEST_F(AnimationPlayerTest, UnknownClipLogsOnceAndPlaysNothing) {
  LogCapture capture;
  EXPECT_FALSE(player->Play("Explode"));
  EXPECT_FALSE(player->Play("Explode"));
  EXPECT_EQ(capture.errors().size(), 1u);
  EXPECT_TRUE(capture.Contains("Play \"Explode\" ignored: no such clip in \"samples/BoxLid\""));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(player->HasClip("Close"));
}

}  // namespace
