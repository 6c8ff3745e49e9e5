// A rewarded offer taken in a real window as a person takes it (run under xvfb-run): the HUD's
// double-speed button starts a test video over the store, labelled as a test ad with its
// countdown and close button, every text in its box; watched to the end it closes by itself and
// the boost runs. The banner is a labelled strip at the bottom. GROCER_SHOTS=<folder> keeps a PNG
// of the video half-watched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiEventSystem.h"
#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/TestAdPresenter.h"
#include "src/hud/TimeScaleController.h"
#include "src/tern_library/ads/AdsManager.h"
#include "tests/support/WindowedGameplay.h"

using namespace Game::Scripts;
using Tern_Library::NET::AdsManager;

namespace {

class RewardedAdRenderTest : public grocer::testing::WindowedGameplayTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    if (IsSkipped()) return;
    // The game's own sandbox profile and documents, in lockstep so the frames are the same each run.
    sdk::AdSandbox::Of(*engine).SetLockstep(true);
    ASSERT_TRUE(AdsManager::Preload());
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
  }
  engine::SceneNode* Panel() { return sdk::TestAdPresenter::Require(*engine)->fullscreenPanel(); }
  std::string Text(engine::SceneNode& root, const char* path) {
    engine::SceneNode* n = root.Find(path);
    auto* label = n ? n->GetComponent<engine::Label>() : nullptr;
    return label ? label->plainText() : "";
  }
  /// The texts under `root` that do not fit their box.
  std::vector<std::string> Overflowing(engine::SceneNode& root) {
    std::vector<std::string> out;
    const auto check = [&](engine::SceneNode& n, auto& self) -> void {
      if (!n.activeSelf()) return;
      auto* rt = n.GetComponent<engine::RectTransform>();
      if (auto* label = n.GetComponent<engine::Label>(); label && rt && !label->plainText().empty()) {
        const engine::Vec2 box = rt->size();
        const engine::Vec2 need = label->PreferredSize(label->wrap ? box.x : std::numeric_limits<float>::infinity());
        if (need.x > box.x + 1 || need.y > box.y + 1) out.push_back(n.path() + " \"" + label->plainText() + "\"");
      }
      for (size_t i = 0; i < n.childCount(); ++i) self(*n.child(i), self);
    };
    check(root, check);
    return out;
  }
  void Draw(const std::string& name) {
    Step();
    if (const char* shots = std::getenv("GROCER_SHOTS")) {
      std::string error;
      EXPECT_TRUE(renderer->SaveScreenshot(std::filesystem::path(shots) / (name + ".png"), error)) << error;
    }
    window->Present();
  }
};

TEST_F(RewardedAdRenderTest, DoubleSpeedIsAVideoWatchedToTheEnd) {
  ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 60 * 10));
  ASSERT_TRUE(engine->RequireService<engine::UiEventSystem>().Press("HUD/BtnX2"));
  Step(60 * 4);
  engine::SceneNode* panel = Panel();
  ASSERT_TRUE(panel) << "the video covers the store";
  EXPECT_EQ(Text(*panel, "Badge/Text"), "TEST AD");
  EXPECT_EQ(Text(*panel, "Title"), "Rewarded video");
  EXPECT_EQ(Text(*panel, "BtnClose/Text"), "Close (no reward)");
  EXPECT_NE(Text(*panel, "Countdown").find("Reward in"), std::string::npos);
  for (const auto& text : Overflowing(*panel)) ADD_FAILURE() << text << " does not fit";
  Draw("ads-rewarded");
  auto* boost = MainUI::TimeScaleController::instance();
  ASSERT_TRUE(boost);
  EXPECT_FALSE(boost->isX2) << "nothing is paid before the end";

  ASSERT_TRUE(StepUntil([this] { return !Panel(); }, 60 * 20));
  Step(2);
  EXPECT_TRUE(boost->isX2);
  EXPECT_EQ(MainUI::TimeScaleController::GameSpeed(), 2);
  EXPECT_EQ(AdsManager::Stats().rewardsGranted, 1);
  // The banner is on screen as a labelled strip.
  engine::SceneNode* ads = engine->scenes().persistent().Find("TestAds");
  ASSERT_TRUE(ads);
  bool strip = false;
  for (size_t i = 0; i < ads->childCount(); ++i) strip = strip || Text(*ads->child(i), "Text").rfind("TEST AD", 0) == 0;
  EXPECT_TRUE(strip);
}

}  // namespace
