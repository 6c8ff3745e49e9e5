// The developer panel: hidden from players, and with --cheats each typed value does its one job,
// an empty field nothing and text that is no number counts as 0.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/UiEventSystem.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/CheatPanel.h"
#include "tests/support/GameplayScene.h"

using namespace Game::Scripts;

namespace {

// Works the panel through its own widgets: text goes into a field, a button is pressed by its
// path, a frame runs, and the user data or the engine's time scale is compared. Each test calls
// Load first, because the developer switch is an engine option and has to be set before the engine
// is built.
class CheatPanelTest : public grocer::testing::GameplayTest {
 protected:
  void Load(bool developerTools) {
    auto options = grocer::testing::TestEngineOptions();
    options.developerTools = developerTools;
    // Destroys the old engine first; plain assignment would build the new one while the old was
    // still alive.
    engine.reset();
    engine = std::make_unique<engine::Engine>(options);
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
  }
  void Type(const std::string& field, const std::string& text) {
    scene().Find("HUD/CheatPanel/Content/" + field)->GetComponent<engine::InputField>()->SetText(text);
  }
  bool Tap(const std::string& path) {
    const bool hit = engine->RequireService<engine::UiEventSystem>().Press("HUD/CheatPanel/" + path);
    Step();
    return hit;
  }
};

TEST_F(CheatPanelTest, NoPlayerSeesItByDefault) {
  Load(false);
  EXPECT_FALSE(scene().Find("HUD/CheatPanel")->activeInHierarchy());
}

TEST_F(CheatPanelTest, TypedValuesSetTimeCashEnergyAndLevel) {
  Load(true);
  ASSERT_TRUE(Tap("BtnCheat"));
  UserData& user = PlayerDataPref::userData();
  const float cash = user.money;
  const int energy = user.energy;

  Type("Cash", "250.5");
  ASSERT_TRUE(Tap("Content/BtnCash"));
  EXPECT_FLOAT_EQ(user.money, cash + 250.5f);
  Type("Energy", "-3");
  ASSERT_TRUE(Tap("Content/BtnEnergy"));
  EXPECT_EQ(user.energy, energy - 3);
  // Energy stays at the value left by the -3 before it, since adding 0 changes nothing.
  Type("Energy", "lots");  // no number: counts as 0
  ASSERT_TRUE(Tap("Content/BtnEnergy"));
  EXPECT_EQ(user.energy, energy - 3);
  Type("TimeScale", "3");
  ASSERT_TRUE(Tap("Content/BtnTimeScale"));
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 3);
  // Back to normal speed, so the later taps do not step at triple time.
  engine->time().SetTimeScale(1);

  Type("Level", "7");
  ASSERT_TRUE(Tap("Content/BtnLevel"));
  EXPECT_EQ(user.storeLevel, 7);
  EXPECT_EQ(user.storeExp, 0);
  // Setting the level left the experience at 0, so one tap must give exactly kAddExp.
  ASSERT_TRUE(Tap("Content/BtnExp"));
  EXPECT_EQ(user.storeExp, MainUI::CheatPanel::kAddExp);

  // An empty field does nothing.
  Type("Cash", "");
  const float before = user.money;
  ASSERT_TRUE(Tap("Content/BtnCash"));
  EXPECT_FLOAT_EQ(user.money, before);
}

}  // namespace
