// The world around the store follows the hour: lamps fade at dusk and dawn, the sun and moon
// take turns, cars drive past with their lights on at night.
#include <gtest/gtest.h>

#include "engine/graphics/Light.h"
#include "engine/graphics/RenderRegistry.h"
#include "src/floor/DayNightController.h"
#include "src/floor/MyLightManager.h"
#include "src/floor/SkyTime.h"
#include "src/floor/TrafficManager.h"
#include "tests/support/GameplayScene.h"

namespace {

using namespace Game::Scripts::GamePlay;

TEST(AmbientWorldTest, LampFactorTable) {
  struct Case {
    float hour, factor;
    bool night;
  };
  // The rows cover both ramps and the flat parts. At 17 the lamps are off, at 19 half lit and at
  // 21 full; they are still full at 2, half at 4 and off at 6. In these rows night is true
  // wherever the factor is above 0.
  const Case cases[] = {{19, 0.5f, true}, {12, 0, false},   {4, 0.5f, true}, {17, 0, false},
                        {21, 1, true},    {23.5f, 1, true}, {6, 0, false},   {2, 1, true}};
  for (const auto& c : cases) {
    // LampFactor reports night through this second argument, so it is declared anew for each row
    // and cannot carry over a value.
    bool night = false;
    EXPECT_FLOAT_EQ(MyLightManager::LampFactor(c.hour, night), c.factor) << c.hour;
    EXPECT_EQ(night, c.night) << c.hour;
  }
}

TEST(AmbientWorldTest, SunAndMoonTakeTurns) {
  struct Case {
    float t, sun, moon;
  };
  // The two do not cross over: at 0.74 the sun is still at half and the moon at 0, and at 0.76 the
  // sun is gone and the moon at half.
  const Case cases[] = {{0.1f, 0, 1}, {0.24f, 0.5f, 0}, {0.5f, 1, 0}, {0.74f, 0.5f, 0}, {0.76f, 0, 0.5f}, {0.9f, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_NEAR(DayNightController::SunFactor(c.t), c.sun, 1e-4) << c.t;
    EXPECT_NEAR(DayNightController::MoonFactor(c.t), c.moon, 1e-4) << c.t;
  }
  EXPECT_TRUE(TrafficManager::LightsOnAt(5.99f));
  // The morning limit itself counts as day: lights are on at 5.99 and off at exactly 6.
  EXPECT_FALSE(TrafficManager::LightsOnAt(6.0f));
  EXPECT_TRUE(TrafficManager::LightsOnAt(22.5f));
}

class AmbientSceneTest : public grocer::testing::GameplayTest {
 protected:
  // Writes the hour straight into the scene's SkyTime, then runs one frame so that whatever
  // follows the hour can react. The scene must be loaded first.
  void SetHour(float hour) {
    scene().FindComponent<SkyTime>()->hour = hour;
    Step();
  }
};

TEST_F(AmbientSceneTest, StreetLampsAndTheirGlassFollowTheHour) {
  ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
  Step();
  auto lamps = scene().Find("StreetLamps")->GetComponentsInChildren<engine::Light>(true);
  ASSERT_FALSE(lamps.empty());
  // Read before the hour is changed and used as the reference, so the check at 19 expects half of
  // the lamp's own intensity.
  const float full = lamps[0]->intensity;
  SetHour(19);
  EXPECT_TRUE(lamps[0]->isActiveAndEnabled());
  EXPECT_FLOAT_EQ(lamps[0]->intensity, full * 0.5f);
  auto* glass = engine->RequireService<engine::RenderRegistry>().SharedMaterial("LampGlass");
  ASSERT_TRUE(glass);
  EXPECT_FLOAT_EQ(glass->emission.r, 0.5f);
  SetHour(12);
  EXPECT_FALSE(lamps[0]->isActiveAndEnabled());
  EXPECT_FLOAT_EQ(glass->emission.r, 0);
}

TEST_F(AmbientSceneTest, CarsDrivePastAndGoBackToTheirPool) {
  ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
  Step();
  auto* traffic = scene().FindComponent<TrafficManager>();
  ASSERT_TRUE(traffic);
  SetHour(5.5f);
  TrafficCar* car = traffic->SpawnCar();
  ASSERT_TRUE(car);
  EXPECT_TRUE(car->lightsOn());
  EXPECT_GE(car->speed(), 10);
  EXPECT_LE(car->speed(), 13);
  // The roads are 120 m; at 10 to 13 m/s a car is gone within 12 s.
  engine::Ref<TrafficCar> ref(car);
  // The limit of 14 s leaves 2 s to spare over the slowest car, which needs 120 / 10 = 12 s.
  EXPECT_TRUE(StepUntil([&] { return !car->node().activeSelf(); }, 60 * 14));
  EXPECT_TRUE(ref) << "pooled, not destroyed";
}

}  // namespace
