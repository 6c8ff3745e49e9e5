// The review request: its two steps through the sandbox review service, their errors, the
// labelled sheet in the window, and a request that outlives a scene change.
#include <gtest/gtest.h>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "sdk/review/ReviewService.h"
#include "sdk/review/ReviewSheet.h"
#include "src/tern_library/services/AppReviewAndroid.h"
#include "src/tern_library/services/InAppReviewManager.h"
#include "tests/support/EngineTest.h"

using Tern_Library::IAR::AppReviewAndroid;
using Tern_Library::IAR::InAppReviewManager;

namespace {

// Sends review requests through the sandbox service and watches them from outside: a log sink
// counts the completion line, and a static hook counts the marks set when a request starts. The
// service's profile decides whether a step fails and whether a sheet is shown, so tests change it
// before calling ShowReview. After that the engine is stepped, because the request finishes over
// later frames.
class ReviewTest : public grocer::testing::EngineTest {
 protected:
  ReviewTest() {
    sink_ = engine::Logger::Instance().AddSink([this](engine::LogLevel, const std::string& line) {
      if (line == "Complete review!") ++completed_;
    });
    AppReviewAndroid::MarkResumeFromReview = [this] { ++marked_; };
  }
  ~ReviewTest() override {
    // The sink and the hook both capture this fixture but live in global state, so they must be
    // detached before it is destroyed.
    engine::Logger::Instance().RemoveSink(sink_);
    AppReviewAndroid::MarkResumeFromReview = nullptr;
  }
  sdk::ReviewService& service() { return sdk::ReviewService::Of(*engine); }

  int sink_ = 0;
  int completed_ = 0;
  int marked_ = 0;
};

TEST_F(ReviewTest, HeadlessTheRequestCompletesWithoutASheet) {
  InAppReviewManager::ShowReview();
  // Checked before any step: the mark has to be set within the call itself.
  EXPECT_EQ(marked_, 1);
  engine->StepSeconds(1);
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(service().sheetsShown(), 0);
  // The review info obtained by the first step must not be kept once the request has ended.
  EXPECT_FALSE(AppReviewAndroid::_playReviewInfo.has_value());
}

TEST_F(ReviewTest, ServiceErrorsEndTheRequestWithTheirName) {
  struct Case {
    sdk::ReviewErrorCode request, launch;
    const char* logged;
  };
  for (const Case c :
       {Case{sdk::ReviewErrorCode::PlayStoreNotFound, sdk::ReviewErrorCode::NoError, "PlayStoreNotFound"},
        Case{sdk::ReviewErrorCode::NoError, sdk::ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"}}) {
    SCOPED_TRACE(c.logged);
    grocer::testing::LogCapture log;
    auto profile = service().profile();
    // Both codes are written in each round, so the first round's request error does not leak into
    // the second.
    profile.requestError = c.request;
    profile.launchError = c.launch;
    service().SetProfile(profile);
    InAppReviewManager::ShowReview();
    engine->StepSeconds(1);
    EXPECT_EQ(log.errors(), std::vector<std::string>{c.logged});
    EXPECT_EQ(completed_, 0);
  }
}

TEST_F(ReviewTest, InTheWindowTheLabelledSheetClosesOnSubmitAndTheRequestCompletes) {
  auto profile = service().profile();
  profile.showSheet = true;
  service().SetProfile(profile);
  InAppReviewManager::ShowReview();
  // Fatal, since the sheet is dereferenced next; 120 steps are ample for it to open.
  ASSERT_TRUE(StepUntil([&] { return service().sheet() != nullptr; }, 120));
  engine::SceneNode* sheet = service().sheet();
  const auto* label = sheet->Find("Panel/Service")->GetComponent<engine::Label>();
  EXPECT_NE(label->text.find("TEST REVIEW SERVICE"), std::string::npos);
  // Held open for as long as the player takes.
  engine->StepSeconds(5);
  EXPECT_EQ(completed_, 0);
  // Picking a star records the rating, and Submit is what ends the sheet.
  sdk::ReviewSheet::FindButton(*sheet, "Star4")->onClick.Invoke();
  sdk::ReviewSheet::FindButton(*sheet, "Submit")->onClick.Invoke();
  // Two frames give the sheet time to go and the waiting request time to resume and log its
  // completion.
  Step(2);
  EXPECT_EQ(service().sheet(), nullptr);
  EXPECT_EQ(service().lastStars(), 4);
  EXPECT_EQ(completed_, 1);
}

TEST_F(ReviewTest, ARequestStartedBeforeASceneChangeStillCompletes) {
  // An empty scene document supplied in memory, so the change needs no scene file.
  engine->assets().Override("scenes/Other.json", R"({"nodes": []})");
  InAppReviewManager::ShowReview();
  // No frame runs between the request and the scene change, so its remaining steps fall after the
  // old scene's nodes are gone. A request tied to one of those nodes would never complete.
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Other"));
  engine->StepSeconds(1);
  EXPECT_EQ(completed_, 1);
}

}  // namespace
