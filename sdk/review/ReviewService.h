#pragma once
// Sandbox in-app review: a test service of our own in place of the store's review service. A
// request answers a review ticket (or an error of its profile) after a latency; launching with
// the ticket shows the rating sheet (ReviewSheet) in the window and completes when the player
// closes it. Headless there is nobody to close it: the launch completes after the latency with
// no sheet, as a store that declines to show one does. Nothing is reported back.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneNode.h"

namespace sdk {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

struct ReviewInfo {
  uint64_t ticket = 0;
};

class ReviewService final : public engine::EngineService {
 public:
  struct Profile {
    double latencySeconds = 0.3;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    /// Whether launching shows the sheet; by default in the window only.
    bool showSheet = false;
  };

  explicit ReviewService(engine::Engine& engine);
  static ReviewService& Of(engine::Engine& engine) { return engine.RequireService<ReviewService>(); }

  void SetProfile(Profile profile) { profile_ = profile; }
  const Profile& profile() const { return profile_; }

  void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done);
  /// A ticket not issued by RequestReviewFlow, or used before, fails with ErrorLaunchingFlow.
  void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> done);

  /// The sheet on screen, or null.
  engine::SceneNode* sheet() const { return sheet_.get(); }
  int sheetsShown() const { return sheetsShown_; }
  /// Stars given on the last closed sheet (0: "Not now"); -1 before any.
  int lastStars() const { return lastStars_; }

 private:
  engine::Engine& engine_;
  Profile profile_;
  uint64_t issued_ = 0;
  uint64_t nextTicket_ = 1;
  engine::Ref<engine::SceneNode> sheet_;
  int sheetsShown_ = 0;
  int lastStars_ = -1;
};

}  // namespace sdk
