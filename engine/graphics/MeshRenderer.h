#pragma once
// Draws procedural primitives at its node: its own part, plus any further `parts`, so a simple
// model (a bottle: body, neck, cap) is one component. Bigger models use child nodes.
#include <vector>

#include "engine/graphics/MeshPart.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component, public MeshPart {
 public:
  /// Further primitives of the same model, each placed relative to the node.
  std::vector<MeshPart> parts;
  /// Part of the building, never moved or switched in play: its opaque parts are merged into
  /// the static geometry, drawn at once with ambient occlusion baked in. Moving or switching it
  /// still works, at the cost of rebuilding that geometry. Read when the renderer goes live.
  bool isStatic = false;

  template <class V>
  void VisitFields(V& v) {
    MeshPart::VisitFields(v);
    v("parts", parts);
    v("static", isStatic);
  }

  /// This component's own part.
  const MeshPart& part() const { return *this; }
  MeshPart& part() { return *this; }
  /// Number of parts drawn: the own one and `parts`.
  size_t partCount() const { return 1 + parts.size(); }
  const MeshPart& part(size_t index) const { return index == 0 ? part() : parts[index - 1]; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int registryIndex_ = -1;
};

}  // namespace engine
