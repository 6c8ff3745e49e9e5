#pragma once
// Settings of the scene loader: configuration asset "Load scene settings".
#include <string>

namespace Tern_Library::Common {

struct LoadSceneSettings {
  static constexpr const char* kAssetName = "Load scene settings";

  /// Drawing order of the loading canvas.
  int orderInLayer = 0;
  /// Template of the default loading animation (a node with an AnimLoadSceneBase).
  std::string loadSceneAnimDefault;

  /// Creates the scene loader (and so reads these settings) now.
  static void Preload();

  template <class V>
  void VisitFields(V& v) {
    v("orderInLayer", orderInLayer);
    v("loadSceneAnimDefault", loadSceneAnimDefault);
  }
};

}  // namespace Tern_Library::Common
