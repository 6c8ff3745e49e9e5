#pragma once
// The layout pass of a UI tree: content size fitters from the leaves up (so a list knows its
// rows' sizes), then layout groups from the root down.
namespace engine {

class SceneNode;

class UiLayout {
 public:
  /// Lays out the active part of the tree below and including `root`.
  static void Rebuild(SceneNode& root);
};

}  // namespace engine
