#pragma once
// Demonstration of the scene loader: the L key loads `sceneName` behind the default animation.
#include <string>

#include "engine/scene/Component.h"

namespace Tern_Library::Common {

class LoadSceneDemo : public engine::Component {
 public:
  std::string sceneName;

  template <class V>
  void VisitFields(V& v) {
    v("sceneName", sceneName);
  }

  void Update() override;
};

}  // namespace Tern_Library::Common
