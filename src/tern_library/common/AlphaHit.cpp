/*
 * Copies kThreshold into the node's image once, on waking; with no image it logs a warning and
 * changes nothing.
 */
#include "src/tern_library/common/AlphaHit.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Image.h"

namespace Tern_Library::Common {

void AlphaHit::Awake() {
  engine::Image* image = GetComponent<engine::Image>();
  if (!image) {
    engine::LogWarning("AlphaHit on \"{}\": no image to filter", node().path());
    return;
  }
  image->alphaHitTestMinimumThreshold = kThreshold;
}

}  // namespace Tern_Library::Common
