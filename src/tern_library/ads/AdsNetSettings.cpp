/*
 * Finds the ads' settings asset, falling back to one shared set of defaults when it is absent or
 * does not load.
 */
#include "src/tern_library/ads/AdsNetSettings.h"

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"

namespace Tern_Library::NET {

const AdsNetSettings& AdsNetSettings::Of(engine::Engine& engine) {
  static const AdsNetSettings defaults;
  // Looking first means a missing asset never reaches Load.
  if (!engine.assets().Find("resources", kAssetName)) return defaults;
  const AdsNetSettings* loaded = engine.assets().Load<AdsNetSettings>(kAssetName);
  return loaded ? *loaded : defaults;
}

}  // namespace Tern_Library::NET
