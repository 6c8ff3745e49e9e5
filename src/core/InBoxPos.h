#pragma once
// How units of a product lie in its card box: a grid of boxMaxZ rows along x by boxMaxX columns
// along z per layer, layers boxHeight apart. Positions are local to the box's product container
// (the centre of the box floor), in metres. A template "BoxAxBxC" measures A along x, B along z
// and C upwards, 0.028 m per unit.

namespace Game::Scripts {

struct InBoxPos {
  float boxSpaceX = 0.14f;
  float boxSpaceZ = 0.14f;
  int boxMaxZ = 4;
  int boxMaxX = 4;
  float boxStartX = -0.21f;
  float boxStartZ = -0.2f;
  float boxHeight = 0;

  template <class V>
  void VisitFields(V& v) {
    v("boxSpaceX", boxSpaceX);
    v("boxSpaceZ", boxSpaceZ);
    v("boxMaxZ", boxMaxZ);
    v("boxMaxX", boxMaxX);
    v("boxStartX", boxStartX);
    v("boxStartZ", boxStartZ);
    v("boxHeight", boxHeight);
  }
};

}  // namespace Game::Scripts
