// The in-panel native ad: three ids tried in turn, a 30-second wait after a whole failed pass,
// then the high floor again; a shown ad refreshed after its time, and a panel filled from the ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneBuilder.h"
#include "engine/scene/Scene.h"
#include "src/tern_library/ads/native/NativeManager.h"
#include "src/tern_library/ads/native/NativeUIManager.h"
#include "tests/library/ads/AdsFixture.h"

namespace grocer::testing {
namespace {

using Tern_Library::NET::Native_custom::NativeManager;
using Tern_Library::NET::Native_custom::NativeUIManager;

// Checks the in-panel native ad by starting the game with scripted fill results, stepping the
// engine and reading back the log of ad requests. Both tests share this fragment of network
// settings, with its three ids and a timeDestroy of 10, then wait until the manager holds an ad or
// the log has grown far enough. The na- prefix is what tells these requests from other entries in
// the same log.
const std::string kNative =
    R"(, "nativeInforsIns": {"isEnable": true, "timeDestroy": 10, "hiID": "na-hi", "meID": "na-me", "allID": "na-all"})";

class NativeAdsTest : public AdsTest {
 protected:
  // Builds the list afresh from the whole log, so a new request shows as a larger size; rfind at
  // position 0 is a prefix test.
  std::vector<std::string> NativeLoads() {
    std::vector<std::string> out;
    for (const std::string& id : sandbox().admob().loadLog())
      if (id.rfind("na-", 0) == 0) out.push_back(id);
    return out;
  }
  NativeManager& manager() { return *AdsManager::Ins()->NativeNormalManagerIns.get(); }
};

TEST_F(NativeAdsTest, AWholeFailedPassWaitsThirtySecondsThenStartsAtTheHighFloor) {
  Start(ScriptedProfile(R"("na-hi": {"fillRate": 0}, "na-me": {"fillRate": 0}, "na-all": {"outcomes": [3]})"),
        Network(0, "", kNative), AdsConfig("", R"(, "isEnableNative": true)"));
  ASSERT_TRUE(StepUntil([this] { return NativeLoads().size() >= 3; }, 300));
  EXPECT_EQ(NativeLoads(), (std::vector<std::string>{"na-hi", "na-me", "na-all"}));
  // Taken when the third request is logged, so the 0.1 tolerance must also cover the time until
  // that request fails.
  const double passEnded = engine->time().time();
  ASSERT_TRUE(StepUntil([this] { return NativeLoads().size() >= 4; }, 60 * 40));
  EXPECT_NEAR(engine->time().time() - passEnded, 30, 0.1);
  EXPECT_EQ(NativeLoads()[3], "na-hi");
  ASSERT_TRUE(StepUntil([this] { return manager().nativeAd() != nullptr; }, 120));
  EXPECT_EQ(NativeLoads().back(), "na-all");
}

TEST_F(NativeAdsTest, AShownAdFillsItsPanelAndIsRefreshedAfterItsTime) {
  Start(ScriptedProfile(), Network(0, "", kNative), AdsConfig("", R"(, "isEnableNative": true)"));
  ASSERT_TRUE(StepUntil([this] { return manager().nativeAd() != nullptr; }, 300));
  engine::SceneNode* card = engine::SceneBuilder::Instantiate(*engine, engine->scenes().active(), "NativeCard");
  ASSERT_TRUE(card);
  auto* ui = card->GetComponentInChildren<NativeUIManager>(true);
  ASSERT_TRUE(ui);
  AdsManager::ShowNormalNative(ui);
  Step();
  EXPECT_TRUE(manager().isShowing);
  EXPECT_TRUE(ui->node().activeInHierarchy()) << "the card shows the ad";
  const size_t loads = NativeLoads().size();
  // 9.5 s and then 10.5 s bracket the timeDestroy of 10, so the new request must fall inside the
  // second wait.
  StepFor(9.5);
  EXPECT_EQ(NativeLoads().size(), loads) << "not yet refreshed";
  StepFor(1);
  EXPECT_EQ(NativeLoads().size(), loads + 1) << "refreshed after 10 s";
  AdsManager::FinishNormalNative();
  EXPECT_FALSE(manager().isShowing);
  EXPECT_FALSE(ui->node().activeSelf());
}

}  // namespace
}  // namespace grocer::testing
