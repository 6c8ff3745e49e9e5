// The intro video as a player meets it, headless: the first picture held under the cover for 5 s,
// then the clip plays and stops for Next at 4.1 s and after 1.44 s, 8.9 s and 8 s more, and
// after the last Next it plays to its end and the store comes. Skip goes to the store at once, and
// a clip that cannot be played never keeps the player from the game.
#include <gtest/gtest.h>

#include "engine/assets/SceneBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/video/VideoPlayer.h"
#include "src/coordinator/GameComponents.h"
#include "src/coordinator/GameManager.h"
#include "src/coordinator/GameSetup.h"
#include "src/core/VideoSceneController.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Scripts;

class IntroVideoTest : public grocer::testing::EngineTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    ASSERT_TRUE(engine->scenes().LoadSceneNow(IntroSceneName()));
    Step();
    controller = scene().Find("IntroCanvas")->GetComponent<VideoSceneController>();
    player = scene().Find("IntroCanvas/Video")->GetComponent<engine::VideoPlayer>();
    ASSERT_TRUE(controller && player);
  }
  void Run(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  bool NextShown() { return scene().Find("IntroCanvas/BtnNext")->activeInHierarchy(); }
  float Cover() { return scene().Find("IntroCanvas/Cover")->GetComponent<engine::CanvasGroup>()->alpha; }
  bool Press(const char* button) { return engine->RequireService<engine::UiEventSystem>().Press(button); }
  bool InGameplay() { return GameManager::instance != nullptr; }

  VideoSceneController* controller = nullptr;
  engine::VideoPlayer* player = nullptr;
};

TEST_F(IntroVideoTest, PausesForNextWhereItShouldThenGoesToTheStore) {
  ASSERT_TRUE(player->isPrepared()) << "the shipped clip decodes";
  EXPECT_GT(player->info()->duration, 22.44 + 0.5);
  EXPECT_EQ(player->frame(), 0) << "the first picture at once";
  Run(4.9);
  EXPECT_EQ(Cover(), 1);
  EXPECT_NEAR(player->time(), 0, 1e-6) << "held under the cover";

  // Where the clip stands at each pause: 4.1 s, then 1.44, 8.9 and 8 s further.
  double at = 0;
  Run(0.2);
  EXPECT_EQ(Cover(), 0);
  for (double length : {4.1, 1.44, 8.9, 8.0}) {
    at += length;
    SCOPED_TRACE(at);
    ASSERT_TRUE(engine->StepUntil([this] { return NextShown(); }, 60 * 12));
    Run(3);
    EXPECT_NEAR(player->time(), at, 0.1) << "paused while Next waits";
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(InGameplay());
    ASSERT_TRUE(Press("IntroCanvas/BtnNext"));
    Step();
    EXPECT_FALSE(NextShown());
  }
  EXPECT_TRUE(StepUntil([this] { return InGameplay(); }, 60 * 6)) << "the end of the clip leads to the store";
}

TEST_F(IntroVideoTest, SkipAndAClipThatCannotPlayGoStraightToTheStore) {
  Run(1);
  ASSERT_TRUE(Press("IntroCanvas/BtnSkip"));
  EXPECT_TRUE(StepUntil([this] { return InGameplay(); }, 60 * 3));

  engine = std::make_unique<engine::Engine>(grocer::testing::TestEngineOptions());
  ASSERT_TRUE(engine->scenes().LoadSceneNow(IntroSceneName()));
  scene().Find("IntroCanvas/Video")->GetComponent<engine::VideoPlayer>()->clip = "video/missing.webm";
  EXPECT_TRUE(StepUntil([this] { return InGameplay(); }, 60 * 3));
}

}  // namespace
