// Footsteps follow the movement stick: they start when it is pushed, step after step while it is
// held, and stop when it is released or the player is locked at a counter or a popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/MemoryAudioDevice.h"
#include "src/tern_library/audio/AudioManager.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using Tern_Library::Audio::AudioManager;

class FootstepsTest : public grocer::testing::PlayerTest {
 protected:
  engine::MemoryAudioDevice& device() {
    return dynamic_cast<engine::MemoryAudioDevice&>(engine->RequireService<engine::AudioService>().device());
  }
  size_t Steps() {
    size_t n = 0;
    for (const auto& h : device().heard()) n += h.clip.rfind("footstep_", 0) == 0;
    return n;
  }
  bool Walking() { return AudioManager::Ins()->playFoodAud; }

  grocer::testing::PlayerInput in{*engine};
};

TEST_F(FootstepsTest, FootstepsStartWithTheStickAndStopWhenItIsReleasedOrThePlayerIsLocked) {
  Stand({0, 0, 3}, {0, 1.6f, 8});
  device().StartRecording(60);
  engine::SceneNode& stick = *gm().joyStick;
  const engine::Vec2 centre = in.CentreOf(stick);
  const float radius = stick.GetComponent<engine::RectTransform>()->screenRect().size().y * 0.5f;
  Step(10);
  EXPECT_EQ(Steps(), 0u);

  in.input().InjectPointerDown(grocer::testing::PlayerInput::kStickFinger, centre);
  in.input().InjectPointerMove(grocer::testing::PlayerInput::kStickFinger, centre + engine::Vec2(0, -radius * 0.5f));
  Step(60);
  EXPECT_TRUE(Walking());
  EXPECT_GE(Steps(), 2u) << "a step about every 0.43 s";
  EXPECT_LE(Steps(), 3u) << "one playlist, however often the stick reports";
  in.input().InjectPointerUp(grocer::testing::PlayerInput::kStickFinger, centre);
  Step();
  EXPECT_FALSE(Walking());
  size_t heard = Steps();
  Step(60);
  EXPECT_EQ(Steps(), heard) << "released: no more steps";

  // The keys drive the same stick; locking the player stops the steps while W is still held.
  in.input().InjectKey(engine::Key::W, true);
  Step(30);
  EXPECT_TRUE(Walking());
  player().Lock();
  Step();
  EXPECT_FALSE(Walking());
  heard = Steps();
  Step(60);
  EXPECT_EQ(Steps(), heard);
  player().Release();
  Step(30);
  EXPECT_TRUE(Walking()) << "walking again once released";
  in.input().InjectKey(engine::Key::W, false);
  Step();
  EXPECT_FALSE(Walking());
}

}  // namespace
