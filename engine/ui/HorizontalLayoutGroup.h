#pragma once
// Children in a row, left to right.
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  template <class V>
  void VisitFields(V& v) {
    VisitLinearFields(v);
  }
};

}  // namespace engine
