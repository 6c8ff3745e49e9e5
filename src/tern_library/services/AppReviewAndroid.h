#pragma once
// Asks the store's review service to show its rating sheet, in two steps (request a ticket,
// launch the flow with it), on the library's persistent hub so a scene change does not cut it
// short. Errors end it with a log line; nothing is reported back.
#include <functional>
#include <optional>

#include "engine/routine/Routine.h"
#include "sdk/review/ReviewService.h"

namespace Tern_Library::IAR {

class AppReviewAndroid {
 public:
  /// Marks the next resume as coming back from the review sheet, so it shows no app-open ad;
  /// the ads facade's wiring sets this (its OpenAdAction becomes RATE).
  static inline std::function<void()> MarkResumeFromReview;

  /// The review client of the last request, and the ticket between the two steps.
  static inline sdk::ReviewService* _reviewManager = nullptr;
  static inline std::optional<sdk::ReviewInfo> _playReviewInfo;

  static void ShowReview();

 private:
  static engine::Routine RequestReviewPlayStore();
};

}  // namespace Tern_Library::IAR
