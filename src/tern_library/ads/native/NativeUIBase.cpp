/*
 * Finds a part's label on its own node first and then below it, so SetText and Text work on the
 * same one; without a label, writing does nothing and reading gives an empty string.
 */
#include "src/tern_library/ads/native/NativeUIBase.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Label.h"

namespace Tern_Library::NET::Native_custom {

namespace {
engine::Label* LabelOf(const engine::SceneNode& node) {
  if (auto* label = node.GetComponent<engine::Label>()) return label;
  return node.GetComponentInChildren<engine::Label>(true);
}
}  // namespace

void NativeUIBase::SetText(const std::string& text) {
  if (engine::Label* label = LabelOf(node())) label->text = text;
}

std::string NativeUIBase::Text() const {
  engine::Label* label = LabelOf(node());
  return label ? label->text : std::string();
}

}  // namespace Tern_Library::NET::Native_custom
