// The store's navigation mesh: customers can walk everywhere inside from the entrance, and the
// unbought expansions stay shut until their sections are bought.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/floor/MyStore.h"
#include "tests/support/GameplayScene.h"

namespace {

using namespace Game::Scripts;

// On the sidewalk in front of the door.
const engine::Vec3 kEntrance{0, 0, -2};
// The first section spans x -10..10 of the building (z 0..16).
bool InFirstSection(const engine::Vec3& p) {
  return p.x > -10 && p.x < 10 && p.z > 0 && p.z < 16;
}

class StoreNavigationTest : public grocer::testing::GameplayTest {
 protected:
  engine::NavMeshReachability Bake() {
    auto& nav = engine->RequireService<engine::NavMesh>();
    nav.Build();
    Step();
    return nav.FindUnreachable(kEntrance);
  }
};

TEST_F(StoreNavigationTest, EveryPartOfTheOpenStoreIsReachableFromTheEntrance) {
  ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
  Step();
  const auto reach = Bake();
  ASSERT_TRUE(reach.startOnMesh);
  EXPECT_GT(reach.reachableArea, 150.0f) << "the street, the sidewalk and the first section";
  EXPECT_GT(reach.unreachableArea, 100.0f) << "the unbought bays behind their blockers";
  for (const auto& p : reach.unreachable)
    EXPECT_FALSE(InFirstSection(p.center))
        << "unreachable area at " << p.center.x << ", " << p.center.z << (p.island ? " (island)" : "");
}

TEST_F(StoreNavigationTest, BoughtSectionsOpenTheirBays) {
  ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
  Step();
  const float closedArea = Bake().reachableArea;
  auto& user = PlayerDataPref::userData();
  const auto& sections = ItemDataList::Instance()->listSection;
  for (size_t i = user.storeSection.size(); i < sections.size(); ++i) user.storeSection.push_back(sections[i]);
  gm().store->ExpandStore();
  Step();
  const auto open = Bake();
  EXPECT_GT(open.reachableArea, closedArea + 30) << "every bay joins the walkable store";
  for (const auto& p : open.unreachable)
    EXPECT_FALSE(p.center.x > -10 && p.center.x < 46 && p.center.z > 0 && p.center.z < 16)
        << "unreachable area inside the building at " << p.center.x << ", " << p.center.z;
}

}  // namespace
