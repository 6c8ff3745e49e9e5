#pragma once
// Children in one row or one column, `spacing` apart. With childControl on an axis the group
// sets the children's size on it: across the line they fill the inner size, along it they
// share it equally; otherwise children keep their own size.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  /// Places the last child first.
  bool reverseArrangement = false;

  Vec2 PreferredSize() const override;
  void SetChildren() override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
  template <class V>
  void VisitLinearFields(V& v) {
    VisitLayoutFields(v);
    v("spacing", spacing);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("reverseArrangement", reverseArrangement);
  }

 private:
  bool vertical_;
  std::vector<Vec2> sizes_;  // kept between frames
};

}  // namespace engine
