#include "src/tern_library/services/AppReviewAndroid.h"

#include <memory>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "src/tern_library/common/DDOL.h"

namespace Tern_Library::IAR {

namespace {

// What a step's answer left for the routine; shared, so a late answer never writes into a
// routine that has gone.
struct Step {
  bool done = false;
  sdk::ReviewErrorCode error = sdk::ReviewErrorCode::NoError;
  sdk::ReviewInfo info;
};

// The routine below polls these frame by frame instead of awaiting WaitUntil: g++ 12 destroys
// a non-trivial temporary of a co_await operand twice.
std::function<void(sdk::ReviewErrorCode, sdk::ReviewInfo)> RequestAnswer(std::shared_ptr<Step> step) {
  return [step](sdk::ReviewErrorCode error, sdk::ReviewInfo info) { *step = {true, error, info}; };
}

std::function<void(sdk::ReviewErrorCode)> LaunchAnswer(std::shared_ptr<Step> step) {
  return [step](sdk::ReviewErrorCode error) { *step = {true, error, {}}; };
}

}  // namespace

void AppReviewAndroid::ShowReview() {
  if (MarkResumeFromReview) MarkResumeFromReview();
  Common::DDOL* hub = Common::DDOL::Instance();
  if (!hub) {
    engine::LogError("review: no running engine");
    return;
  }
  hub->StartRoutine(RequestReviewPlayStore());
}

engine::Routine AppReviewAndroid::RequestReviewPlayStore() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) co_return;
  sdk::ReviewService& service = sdk::ReviewService::Of(*e);
  _reviewManager = &service;
  auto request = std::make_shared<Step>();
  service.RequestReviewFlow(RequestAnswer(request));
  while (!request->done) co_await engine::NextFrame{};
  if (request->error != sdk::ReviewErrorCode::NoError) {
    engine::LogError("{}", sdk::ReviewErrorCodeName(request->error));
    co_return;
  }
  _playReviewInfo = request->info;
  auto launch = std::make_shared<Step>();
  service.LaunchReviewFlow(*_playReviewInfo, LaunchAnswer(launch));
  while (!launch->done) co_await engine::NextFrame{};
  _playReviewInfo.reset();
  if (launch->error != sdk::ReviewErrorCode::NoError)
    engine::LogError("{}", sdk::ReviewErrorCodeName(launch->error));
  else
    engine::LogInfo("Complete review!");
}

}  // namespace Tern_Library::IAR
