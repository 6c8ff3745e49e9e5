#pragma once
// Builds scene nodes from the JSON scene and template format:
//
//   {"nodes": [ node, ... ]}                       a scene file (scenes/<name>.json)
//   node                                           a template file (templates/**/<name>.json)
//
//   node = {"name": "Checkout1", "tag": "CheckOut", "layer": "CheckOut" or 9, "active": true,
//           "position": [x, y, z], "rotation": [ex, ey, ez] (degrees) or {"x","y","z","w"},
//           "scale": [x, y, z] or s,
//           "template": "ShelfA",           start from a template; everything here overrides it
//           "components": [{"type": "Checkout", "enabled": true, "fields": {...}}],
//           "overrides": {"Slot0/Label": node-without-children},   changes to template children
//           "children": [ node, ... ]}
//
// Component fields are read through the type's field list; node references are paths (see
// RefCodec.h) resolved after the whole file is built. Nothing wakes until the build is finished,
// then every new component gets Awake/OnEnable in execution order.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonFields.h"
#include "engine/scene/RefCodec.h"

namespace engine {

class Engine;
class Scene;
class SceneNode;

class SceneBuilder {
 public:
  /// Prepares to build the nodes of a scene document into `scene`.
  SceneBuilder(Engine& engine, Scene& scene, const Json& document, std::string source);
  ~SceneBuilder();

  size_t total() const { return total_; }
  size_t built() const { return next_; }
  /// Builds up to `maxRoots` more root nodes; true when all are built.
  bool Step(size_t maxRoots);
  /// Resolves references and activates the built roots; false when any error was found (the
  /// nodes are still there, with the failing fields left empty). Errors are logged.
  bool Finish();
  const std::vector<std::string>& errors() const { return ctx_.errors; }

  /// Instantiates the template `name` under `parent` (null: a root of `scene`). Null when the
  /// template does not exist or cannot be read.
  static SceneNode* Instantiate(Engine& engine, Scene& scene, const std::string& name, SceneNode* parent = nullptr);
  static SceneNode* Instantiate(Engine& engine, Scene& scene, const std::string& name, const Vec3& position,
                                const Quat& rotation, SceneNode* parent = nullptr);
  /// A copy of `original` and its subtree under `parent`; references inside the copy point into
  /// the copy, references outside keep their targets.
  static SceneNode* Clone(const SceneNode& original, SceneNode* parent);
  /// The node as a JSON description (components through their field lists).
  static Json Describe(const SceneNode& node, const SceneNode* base);

 private:
  /// Builds one node and its subtree. With `desiredActive` the node is left inactive and its
  /// wanted state is written there; `fileRoot` makes it the base of the file's relative paths.
  SceneNode* BuildNode(const Json& desc, SceneNode* parent, const RefResolver& resolver, bool fileRoot,
                       bool* desiredActive);
  void ApplyNodeFields(SceneNode& node, const Json& desc, const RefResolver& resolver);
  void ApplyComponents(SceneNode& node, const Json& list, const RefResolver& resolver);
  void BuildChildren(SceneNode& node, const Json& list, const RefResolver& resolver);
  static SceneNode* BuildDetached(Engine& engine, Scene& scene, const Json& desc, SceneNode* parent, std::string source,
                                  const std::optional<Vec3>& position, const std::optional<Quat>& rotation);

  Engine& engine_;
  Scene& scene_;
  const Json* nodes_ = nullptr;
  size_t total_ = 0;
  size_t next_ = 0;
  JsonReadContext ctx_;
  std::vector<Ref<SceneNode>> roots_;
  std::vector<bool> rootActive_;
  int templateDepth_ = 0;
};

}  // namespace engine
