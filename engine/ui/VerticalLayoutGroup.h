#pragma once
// Children in a column, top to bottom.
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  template <class V>
  void VisitFields(V& v) {
    VisitLinearFields(v);
  }
};

}  // namespace engine
