// The shop tab and the sandbox store's test-purchase sheet drawn in a real window over the
// gameplay scene (run under xvfb-run): the player opens the shop from the add-cash button, buys a
// pack on the sheet with its test card, waits for a slow card, then removes ads, whose offer is
// gone afterwards. Every text shown fits its box. GROCER_SHOTS=<folder> keeps a PNG of each step
// for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiEventSystem.h"
#include "sdk/billing/SandboxPurchaseSheet.h"
#include "src/core/PlayerDataPref.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/services/IAPManager.h"
#include "tests/support/WindowedGameplay.h"

using namespace Game::Scripts;

namespace {

constexpr const char* kOffers = "HUD/Computer/MainContent/Pages/ShopPage/Offers/";
constexpr const char* kSheet = "SandboxPurchaseSheet/Panel/";

class ShopRenderTest : public grocer::testing::WindowedGameplayTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    if (IsSkipped()) return;
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    // The window's own sheet; the test engine runs as a headless one would.
    auto& store = sdk::SandboxBilling::Of(*engine);
    store.SetConfirmation(sdk::SandboxPurchaseSheet::Confirmation(*engine));
    ASSERT_TRUE(StepUntil([] { return Tern_Library::IAP::IAPManager::IsInitialized(); }, 120));
  }
  bool Press(const std::string& path) { return engine->RequireService<engine::UiEventSystem>().Press(path); }
  engine::SceneNode* Find(const std::string& path) {
    engine::SceneNode* n = scene().Find(path);
    return n ? n : engine->scenes().persistent().Find(path);
  }
  /// Draws a frame, keeps it when asked, and lists the texts under `root` that do not fit.
  std::vector<std::string> Draw(const std::string& name, const std::string& root) {
    Step();
    if (const char* shots = std::getenv("GROCER_SHOTS")) {
      std::string error;
      EXPECT_TRUE(renderer->SaveScreenshot(std::filesystem::path(shots) / (name + ".png"), error)) << error;
    }
    window->Present();
    std::vector<std::string> out;
    engine::SceneNode* top = Find(root);
    if (!top || !top->activeInHierarchy()) return {root + " is not shown"};
    const auto check = [&](engine::SceneNode& n, auto& self) -> void {
      if (!n.activeSelf()) return;
      auto* rt = n.GetComponent<engine::RectTransform>();
      if (auto* label = n.GetComponent<engine::Label>(); label && rt && !label->plainText().empty()) {
        const engine::Vec2 box = rt->size();
        const engine::Vec2 need = label->PreferredSize(label->wrap ? box.x : std::numeric_limits<float>::infinity());
        if (need.x > box.x + 1 || need.y > box.y + 1)
          out.push_back(n.path() + " \"" + label->plainText() + "\" does not fit");
      }
      for (size_t i = 0; i < n.childCount(); ++i) self(*n.child(i), self);
    };
    check(*top, check);
    return out;
  }
  std::string Text(const std::string& path) {
    engine::SceneNode* n = Find(path);
    auto* label = n ? n->GetComponent<engine::Label>() : nullptr;
    return label ? label->plainText() : "";
  }
};

TEST_F(ShopRenderTest, APlayerBuysOnTheTestSheetAndRemovesAds) {
  UserData& user = PlayerDataPref::userData();
  ASSERT_TRUE(Press("HUD/BtnAddCash"));
  Step(30);
  for (const auto& p : Draw("shop", "HUD/Computer/MainContent/Pages/ShopPage")) ADD_FAILURE() << p;
  EXPECT_EQ(Text(std::string(kOffers) + "CashSmall/BtnBuy/Price"), "$0.99");

  const float money = user.money;
  ASSERT_TRUE(Press(std::string(kOffers) + "CashSmall/BtnBuy"));
  Step();
  for (const auto& p : Draw("sheet", "SandboxPurchaseSheet")) ADD_FAILURE() << p;
  EXPECT_EQ(Text(std::string(kSheet) + "Banner/Text"), "TEST PURCHASE \u2014 sandbox store");
  EXPECT_EQ(Text(std::string(kSheet) + "Product"), "500 Cash");
  EXPECT_EQ(Text(std::string(kSheet) + "Price"), "$0.99");
  EXPECT_FLOAT_EQ(user.money, money) << "nothing before the sheet is answered";
  ASSERT_TRUE(Press(std::string(kSheet) + "BtnApprove"));
  ASSERT_TRUE(StepUntil([&] { return user.money > money; }, 200));
  EXPECT_FLOAT_EQ(user.money, money + 500);
  EXPECT_EQ(Find("SandboxPurchaseSheet"), nullptr) << "the sheet goes with its answer";
  for (const auto& p : Draw("bought", "HUD/Computer/MainContent/Pages/ShopPage")) ADD_FAILURE() << p;

  // Cancelling on the sheet gives nothing.
  ASSERT_TRUE(Press(std::string(kOffers) + "EnergySmall/BtnBuy"));
  Step();
  const int energy = user.energy;
  ASSERT_TRUE(Press(std::string(kSheet) + "BtnCancel"));
  Step(60);
  EXPECT_EQ(user.energy, energy);

  // A slow card: the offers wait behind a note until the payment goes through.
  ASSERT_TRUE(Press(std::string(kOffers) + "EnergySmall/BtnBuy"));
  Step();
  ASSERT_TRUE(Press(std::string(kSheet) + "BtnSlowApprove"));
  Step(5);
  for (const auto& p : Draw("busy", "HUD/Computer/MainContent/Pages/ShopPage/Busy")) ADD_FAILURE() << p;
  EXPECT_EQ(Text("HUD/Computer/MainContent/Pages/ShopPage/Busy"), "Connecting to the store\u2026");
  ASSERT_TRUE(StepUntil([&] { return user.energy > energy; }, 60 * 10));
  EXPECT_TRUE(Find(std::string(kOffers) + "EnergySmall")->activeInHierarchy());

  ASSERT_TRUE(Press(std::string(kOffers) + "RemoveAds/BtnBuy"));
  Step();
  EXPECT_EQ(Text(std::string(kSheet) + "Product"), "Remove ads");
  ASSERT_TRUE(Press(std::string(kSheet) + "BtnApprove"));
  ASSERT_TRUE(StepUntil([] { return Tern_Library::NET::AdsManager::IsRemoveAds(); }, 200));
  ASSERT_TRUE(Press("HUD/Computer/MainContent/BtnClose"));
  Step(30);
  ASSERT_TRUE(Press("HUD/BtnAddEnergy"));
  Step(30);
  for (const auto& p : Draw("shop-without-ads-offer", "HUD/Computer/MainContent/Pages/ShopPage")) ADD_FAILURE() << p;
  EXPECT_FALSE(Find(std::string(kOffers) + "RemoveAds")->activeInHierarchy());
}

}  // namespace
