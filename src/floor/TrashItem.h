#pragma once
// A piece of trash on the store floor, with its saved record.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/TrashData.h"

namespace Game::Scripts::GamePlay {

class HighlightControl;

class TrashItem : public engine::Component {
 public:
  /// The trash kind, equal to its template's id.
  int id = 0;
  engine::Ref<HighlightControl> highlightControl;
  std::shared_ptr<TrashData> data;

  /// Keeps `record` and adds it to the saved trash list when it is not there.
  void Init(const std::shared_ptr<TrashData>& record);
  /// Back to the pool; its record leaves the saved list.
  void RemoveTrash();

  void Awake() override;

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
  }
};

}  // namespace Game::Scripts::GamePlay
