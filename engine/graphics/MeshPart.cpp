/*
 * Builds a part's matrix so that points are scaled first, then rotated, then moved.
 */
#include "engine/graphics/MeshPart.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 MeshPart::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1), offset);
  if (rotation != Vec3(0)) m *= glm::mat4_cast(QuatFromEuler(rotation));
  if (scale != Vec3(1)) m = glm::scale(m, scale);
  return m;
}

}  // namespace engine
