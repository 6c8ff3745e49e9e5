#pragma once
// The game's way to ask for a store review (the review popup calls it for more than three stars).

namespace Tern_Library::IAR {

class InAppReviewManager {
 public:
  static void ShowReview();
};

}  // namespace Tern_Library::IAR
