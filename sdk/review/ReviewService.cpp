/*
 * Plays the store's two-step review flow. A request hands out a numbered ticket, and a launch must
 * bring that ticket back to get the rating sheet. Errors come from the profile, and answers
 * without a sheet arrive through DelayedCalls, so callers see them after the latency as they would
 * with a store.
 */
#include "sdk/review/ReviewService.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"
#include "sdk/common/DelayedCalls.h"
#include "sdk/review/ReviewSheet.h"

namespace sdk {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::PlayStoreNotFound:
      return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow:
      return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
      break;
  }
  return "ErrorLaunchingFlow";
}

ReviewService::ReviewService(engine::Engine& engine) : engine_(engine) {
  profile_.showSheet = !engine.options().headless;
}

void ReviewService::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) {
  const ReviewErrorCode error = profile_.requestError;
  ReviewInfo info;
  if (error == ReviewErrorCode::NoError) {
    info.ticket = nextTicket_++;
    // Numbers start at 1, so 0 means no ticket. Only the latest ticket counts: after requests gave
    // 1 and then 2, launching with 1 fails.
    issued_ = info.ticket;
  }
  DelayedCalls::Of(engine_).After(profile_.latencySeconds, [error, info, done = std::move(done)] {
    if (done) done(error, info);
  });
}

void ReviewService::LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> done) {
  ReviewErrorCode error = profile_.launchError;
  if (info.ticket == 0 || info.ticket != issued_) error = ReviewErrorCode::ErrorLaunchingFlow;
  // Any launch attempt uses up the outstanding ticket, including one that fails, so a retry needs
  // a new request.
  issued_ = 0;
  // With a sheet already open the launch completes with NoError and no second sheet.
  if (error != ReviewErrorCode::NoError || !profile_.showSheet || sheet_) {
    if (error == ReviewErrorCode::NoError) engine::LogInfo("review (sandbox): no sheet shown");
    DelayedCalls::Of(engine_).After(profile_.latencySeconds, [error, done = std::move(done)] {
      if (done) done(error);
    });
    return;
  }
  ++sheetsShown_;
  sheet_ = ReviewSheet::Open(engine_, [this, done = std::move(done)](int stars) {
    // Stored before `done` runs, so the callback can already read lastStars().
    lastStars_ = stars;
    engine::LogInfo("review (sandbox): the player closed the sheet with {} stars", stars);
    if (done) done(ReviewErrorCode::NoError);
  });
}

}  // namespace sdk
