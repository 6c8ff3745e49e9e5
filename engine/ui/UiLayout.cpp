/*
 * Lays out a UI tree in two recursive walks over its active nodes, sizes first and positions
 * second, calling only enabled components.
 */
#include "engine/ui/UiLayout.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

void FitSizes(SceneNode& node) {
  for (size_t i = 0; i < node.childCount(); ++i)
    if (node.child(i)->activeSelf()) FitSizes(*node.child(i));
  node.ForEachComponent<ContentSizeFitter>([](ContentSizeFitter& f) {
    if (f.enabled()) f.Apply();
  });
}

void PlaceChildren(SceneNode& node) {
  node.ForEachComponent<LayoutGroup>([](LayoutGroup& g) {
    if (g.enabled()) g.SetChildren();
  });
  for (size_t i = 0; i < node.childCount(); ++i)
    if (node.child(i)->activeSelf()) PlaceChildren(*node.child(i));
}

}  // namespace

void UiLayout::Rebuild(SceneNode& root) {
  // The walks test only activeSelf, so an inactive ancestor of the root has to be caught here.
  if (!root.activeInHierarchy()) return;
  FitSizes(root);
  PlaceChildren(root);
}

}  // namespace engine
