#pragma once
// A trigger relay: runs its wired calls when an object with the tag `detectTag` enters or leaves
// the trigger volume on this node.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/PersistentCall.h"

namespace Game::Scripts::GamePlay {

class ColHelper : public engine::Component {
 public:
  std::string detectTag;
  std::vector<engine::PersistentCall> enterEvent;
  std::vector<engine::PersistentCall> exitEvent;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class V>
  void VisitFields(V& v) {
    v("detectTag", detectTag);
    v("enterEvent", enterEvent);
    v("exitEvent", exitEvent);
  }
};

}  // namespace Game::Scripts::GamePlay
