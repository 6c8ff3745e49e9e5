// A purchase survives the game being killed. A child process plays the gameplay scene on a data
// folder, buys a pack of 500 cash on the sandbox store and is killed with SIGKILL either after
// the grant was committed but before the store heard it acknowledged, or inside the grant before
// its commit. The game then starts again on the same folder and the same store: the cash is
// there exactly once, and the store holds nothing unacknowledged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "sdk/billing/SandboxBilling.h"
#include "src/coordinator/ShopIAP.h"
#include "src/tern_library/services/IAPManager.h"
#include "src/tern_library/services/PurchaseLedger.h"
#include "tests/support/HudScene.h"

using Tern_Library::IAP::IAPManager;
using Tern_Library::IAP::IAPPurchaseResult;
using Tern_Library::IAP::PurchaseLedger;

namespace {

enum class KillPoint { AfterCommitBeforeAcknowledge, InsideGrantBeforeCommit };

constexpr const char* kCash500 = "grocer.iap.cash_500";

// The child: buys, tells the parent its money before the purchase once it reached the kill
// point, and waits to be killed.
[[noreturn]] void RunChild(const std::filesystem::path& dir, KillPoint point, int out) {
  auto options = grocer::testing::TestEngineOptions();
  options.dataDir = dir;
  engine::Engine e(options);
  if (!grocer::testing::LoadGameplay(e)) _exit(3);
  if (!e.StepUntil([] { return IAPManager::IsInitialized(); }, 600)) _exit(4);
  auto& store = sdk::SandboxBilling::Of(e);
  store.SetAcknowledgeDelay(1e9);
  store.Script(sdk::SandboxAnswer::Approve);
  const float before = Game::Scripts::PlayerDataPref::userData().money;
  const std::string report = std::to_string(before) + "\n";
  const auto tell = [&] {
    if (write(out, report.data(), report.size()) < 0) _exit(5);
    for (;;) pause();
  };
  if (point == KillPoint::InsideGrantBeforeCommit) {
    auto* shop = e.scenes().active().Find("ShopIAP")->GetComponent<Game::Scripts::ShopIAP>();
    IAPManager::SetGrantHandler(
        [shop, &tell](const IAPPurchaseResult& result) {
          shop->BuySuccess(*result.Product);
          Game::Scripts::GameManager::instance->SaveGame();
          tell();
        },
        shop);
  }
  IAPManager::PurchaseProduct("shop", kCash500);
  PurchaseLedger ledger(e.prefs());
  if (!e.StepUntil([&] { return ledger.size() == 1; }, 600)) _exit(6);
  tell();
  _exit(7);
}

class PurchaseCrashTest : public grocer::testing::HudTest, public ::testing::WithParamInterface<KillPoint> {
 protected:
  void SetUp() override {}
};

TEST_P(PurchaseCrashTest, AGrantCutShortByAKillIsThereExactlyOnceAfterARestart) {
  grocer::testing::TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    RunChild(dir.path(), GetParam(), fds[1]);
  }
  close(fds[1]);
  std::string line;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  close(fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended on its own: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  ASSERT_FALSE(line.empty());
  const float before = std::stof(line);

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the first start after the kill" : "a later start");
    StartOn(dir.path());
    auto& store = sdk::SandboxBilling::Of(*engine);
    ASSERT_TRUE(StepUntil([&] { return IAPManager::IsInitialized() && store.Unacknowledged().empty(); }, 600));
    EXPECT_FLOAT_EQ(user().money, before + 500);
    EXPECT_EQ(PurchaseLedger(engine->prefs()).size(), 1u);
    EXPECT_EQ(IAPManager::GetPurchaseProductCount(kCash500), 1);
    QuitEngine();
  }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, PurchaseCrashTest,
                         ::testing::Values(KillPoint::AfterCommitBeforeAcknowledge, KillPoint::InsideGrantBeforeCommit),
                         [](const auto& param) {
                           return param.param == KillPoint::AfterCommitBeforeAcknowledge
                                      ? "AfterCommitBeforeAcknowledge"
                                      : "InsideGrantBeforeCommit";
                         });

}  // namespace
