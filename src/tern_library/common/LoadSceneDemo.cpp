/*
 * Polls for the L key each frame and requests an animated load, where the empty template name
 * selects the default animation and the empty function means no done callback.
 */
#include "src/tern_library/common/LoadSceneDemo.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "src/tern_library/common/LoadSceneManager.h"

namespace Tern_Library::Common {

void LoadSceneDemo::Update() {
  const engine::Input* input = engine().Service<engine::Input>();
  if (!input || !input->GetKeyDown(engine::Key::L)) return;
  if (LoadSceneManager* manager = LoadSceneManager::Instance())
    manager->LoadScene(sceneName, {}, {}, LoadType::LoadSceneAnim);
}

}  // namespace Tern_Library::Common
