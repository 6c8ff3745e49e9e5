/*
 * Measures a path by adding up its straight segments.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

// Starting at 1 makes empty and single-corner paths 0, whatever the status.
float NavMeshPath::Length() const {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace engine
