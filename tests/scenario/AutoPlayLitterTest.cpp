// The built-in player and litter on the real gameplay scene: with no energy for a clean it picks
// the pieces up by hand, one at a time through the HUD's pick-up button, a round at a time once
// the clean-store gauge runs low.
#include <gtest/gtest.h>

#include "src/autoplay/AutoPlaySetup.h"
#include "src/autoplay/AutoPlayStats.h"
#include "src/core/PlayerDataPref.h"
#include "src/floor/MyStore.h"
#include "src/floor/TrashItem.h"
#include "tests/support/GameplayScene.h"

namespace {

using namespace Game::Scripts;

class AutoPlayLitterTest : public grocer::testing::GameplayTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
  }
  static int Litter() {
    int n = 0;
    for (const auto& t : GamePlay::MyStore::Current()->trashes)
      if (t) ++n;
    return n;
  }
};

TEST_F(AutoPlayLitterTest, WithoutEnergyForACleanTheLitterIsPickedUpByHand) {
  UserData& user = PlayerDataPref::userData();
  user.storeLevel = GamePlay::MyStore::kTrashFromLevel + 1;
  // Nothing to buy or to spend energy on: the litter is the only work.
  user.money = 0;
  user.energy = 0;
  GamePlay::MyStore& store = *GamePlay::MyStore::Current();
  // Nine pieces of the gauge's ten nearly empty it.
  const engine::Vec3 reachable[] = {{-4, 0, 10},   {-3, 0, 10},   {-5, 0, 10}, {-4, 0, 9}, {-3, 0, 9},
                                    {-5, 0, 9.5f}, {-2, 0, 9.5f}, {0, 0, 9},   {1, 0, 10}};
  for (const engine::Vec3& at : reachable) store.SpawnTrash(at);
  ASSERT_EQ(Litter(), 9);
  Step();

  AutoPlay::EnableAutoPlay(*engine);
  // One round picks up eight, the nearest first; what is left fills the gauge well enough.
  ASSERT_TRUE(StepUntil([] { return Litter() == 1; }, 60 * 240)) << Litter() << " pieces left";
  Step(60 * 20);
  EXPECT_EQ(Litter(), 1);
  auto& stats = AutoPlay::AutoPlayStats::Of(*engine);
  EXPECT_EQ(stats.actions["pickTrash"], 8);
  EXPECT_EQ(PlayerDataPref::trashDataList().trashDatas.size(), 1u) << "the saved list follows the floor";
  EXPECT_EQ(user.energy, 0) << "nothing was paid";
  EXPECT_EQ(stats.actions.count("cleanStore"), 0u);
}

}  // namespace
