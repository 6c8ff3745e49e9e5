// Hired cashiers across a restart, on SQLite in a temporary folder. The first scenario buys the
// hiring service, hires a candidate through the hire button and the popup, lets it work behind
// its counter with the store open, quits, and starts again: the cashier walks from the start
// point of its record's index back to the same counter, which is taken at once, with the work
// time it had left. The second starts on a save with records whose persona or counter is gone.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "src/coordinator/GameSetup.h"
#include "tests/support/CashierScene.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

class CashierRestartTest : public grocer::testing::CashierSceneTest {
 protected:
  void TearDown() override { engine.reset(); }

  /// Writes preferences into the data folder before the game first starts on it.
  void Seed(const std::function<void(engine::PrefStore&)>& write) {
    engine::EngineOptions options = grocer::testing::TestEngineOptions();
    options.dataDir = dir.path();
    engine::Engine seed(options);
    seed.prefs().SetInt("PlayerTutorialStep", 24);
    write(seed.prefs());
    seed.prefs().Flush();
  }

  grocer::testing::TempDir dir;
};

TEST_F(CashierRestartTest, AHiredCashierComesBackToItsCounter) {
  Seed([](engine::PrefStore& prefs) { prefs.SetInt("WorkerHire", 1); });
  StartOn(dir.path());
  user().money = 500;
  user().energy = 50;
  ASSERT_TRUE(WaitForCandidates(3));
  Business* hired = CandidatePriced(60);
  ASSERT_TRUE(hired);
  const std::string name = hired->dataSO->cashierName;
  HireForMoney(*hired);
  ASSERT_TRUE(WaitAtCounter(*hired));
  OpenStore();
  Step(300);
  const float timeLeft = hired->cashierData->timeLeft;
  ASSERT_LT(timeLeft, 3.0f);
  QuitEngine();

  StartOn(dir.path());
  Checkout& c = checkout(1);
  EXPECT_EQ(c.state, Checkout::STATE::AUTO) << "taken at once, before the cashier is back";
  Business* back = c.CurrentCashier.get();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->dataSO->cashierName, name);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0], back->cashierData) << "the restored cashier keeps the stored record";
  EXPECT_EQ(back->cashierData->timeLeft, timeLeft);
  EXPECT_EQ(back->cashierData->checkoutTableId, 1);
  EXPECT_LT(glm::distance(back->node().position(), controller().randomStartPos[0]->position()), 1.0f)
      << "the first record walks from the first start point";
  ASSERT_TRUE(WaitAtCounter(*back));
  EXPECT_LT(glm::distance(back->node().position(), c.businessPoint->position()), Business::kArrival);
  EXPECT_EQ(back->cashierData->timeLeft, timeLeft) << "the store is closed after a restart";

  engine::Json report = engine::Json::MakeObject();
  FillRunReport(*engine, report);
  ASSERT_TRUE(report.Find("cashiersWorking"));
  EXPECT_EQ(report.Find("cashiersWorking")->AsInt(), 1);

  // The other counter is free: candidates come again, none of them the one at work.
  ASSERT_TRUE(WaitForCandidates(3));
  for (Business* b : Candidates()) EXPECT_NE(b->dataSO->cashierName, name);
}

TEST_F(CashierRestartTest, RecordsWithoutTheirPersonaOrCounterAreDropped) {
  Seed([](engine::PrefStore& prefs) {
    prefs.SetString("CashierData", R"({"datas": [
      {"cashierName": "Ghost", "timeLeft": 2, "checkoutTableId": 1},
      {"cashierName": "Anna", "timeLeft": 2, "checkoutTableId": 9},
      {"cashierName": "Ben", "timeLeft": 2, "checkoutTableId": 2},
      {"cashierName": "Carla", "timeLeft": 1, "checkoutTableId": 2}]})");
  });
  grocer::testing::LogCapture log;
  StartOn(dir.path());
  EXPECT_TRUE(log.Contains("\"Ghost\"")) << "no persona of that name";
  EXPECT_TRUE(log.Contains("\"Anna\"")) << "no counter 9";
  EXPECT_TRUE(log.Contains("\"Carla\"")) << "counter 2 is Ben's";
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0]->cashierName, "Ben");
  EXPECT_EQ(checkout(1).state, Checkout::STATE::NONE);
  EXPECT_EQ(checkout(2).state, Checkout::STATE::AUTO);
  Business* ben = checkout(2).CurrentCashier.get();
  ASSERT_TRUE(ben);
  EXPECT_LT(glm::distance(ben->node().position(), controller().randomStartPos[2]->position()), 1.0f)
      << "the third record starts at the third point";
  EXPECT_TRUE(Candidates().empty()) << "the hiring service was never bought";
  ASSERT_TRUE(WaitAtCounter(*ben));
  QuitEngine();

  StartOn(dir.path());
  ASSERT_EQ(records().size(), 1u) << "dropped records stay dropped";
  EXPECT_EQ(checkout(2).state, Checkout::STATE::AUTO);
}

}  // namespace
