#pragma once
// A piece of trash on the store floor, and the saved list of them ("TrashData").
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "src/core/SharedRecord.h"

namespace Game::Scripts {

struct TrashData {
  /// Trash kind: the id of its template.
  int id = 0;
  engine::Vec3 position{0, 0, 0};
  /// Degrees.
  engine::Vec3 eulerAngles{0, 0, 0};

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("position", position);
    v("eulerAngles", eulerAngles);
  }
};

struct TrashDataList {
  /// Each piece on the floor keeps its own record and removes it when it goes.
  std::vector<std::shared_ptr<TrashData>> trashDatas;

  template <class V>
  void VisitFields(V& v) {
    v("trashDatas", trashDatas);
  }
};

}  // namespace Game::Scripts
