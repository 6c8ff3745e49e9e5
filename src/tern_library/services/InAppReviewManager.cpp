/*
 * Passes the game's review request straight to the Android implementation, adding no conditions.
 */
#include "src/tern_library/services/InAppReviewManager.h"

#include "src/tern_library/services/AppReviewAndroid.h"

namespace Tern_Library::IAR {

void InAppReviewManager::ShowReview() {
  AppReviewAndroid::ShowReview();
}

}  // namespace Tern_Library::IAR
