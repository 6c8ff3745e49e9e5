/*
 * Forces the lazily created scene loader into being through its accessor.
 */
#include "src/tern_library/common/LoadSceneSettings.h"

#include "src/tern_library/common/LoadSceneManager.h"

namespace Tern_Library::Common {

void LoadSceneSettings::Preload() {
  LoadSceneManager::Instance();
}

}  // namespace Tern_Library::Common
