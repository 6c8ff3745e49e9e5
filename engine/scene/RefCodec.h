#pragma once
// Node and component references in JSON: a slash path to the node, resolved once the whole file
// has been built. "" or "." is the file's root node (templates), "/a/b" is always a scene path,
// "a/b" is relative to the template root inside a template and a scene path in a scene.
#include <string>
#include <type_traits>

#include "engine/json/JsonFields.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneNode.h"

namespace engine {

class Scene;

/// How paths of one file resolve; set as JsonReadContext::user by the scene builder.
struct RefResolver {
  Scene* scene = nullptr;
  Ref<SceneNode> base;
  SceneNode* Resolve(const std::string& path) const;
};

/// How references are written; set as JsonWriteContext::user when cloning or saving a hierarchy.
struct RefWriter {
  const SceneNode* base = nullptr;
  std::string PathOf(const SceneNode& node) const;
};

template <class T>
struct JsonCodec<Ref<T>> {
  static Json Write(const Ref<T>& ref, JsonWriteContext& ctx) {
    T* target = ref.get();
    if (!target) return Json();
    const SceneNode* node;
    if constexpr (std::is_same_v<T, SceneNode>)
      node = target;
    else
      node = &target->node();
    auto* writer = static_cast<RefWriter*>(ctx.user);
    return Json(writer ? writer->PathOf(*node) : "/" + node->path());
  }

  static void Read(const Json& json, Ref<T>& ref, JsonReadContext& ctx) {
    ref.reset();
    if (json.isNull() || (json.isString() && json.StringRef().empty())) return;
    if (!json.isString()) {
      ctx.Error("expected a node path");
      return;
    }
    auto* resolver = static_cast<RefResolver*>(ctx.user);
    if (!resolver) {
      ctx.Error("node references can only be read inside a scene or template");
      return;
    }
    ctx.deferred.push_back([&ref, &ctx, path = json.StringRef(), where = ctx.Where(), r = *resolver] {
      SceneNode* node = r.Resolve(path);
      if (!node) {
        ctx.ErrorAt(where, "no node at path \"" + path + "\"");
        return;
      }
      if constexpr (std::is_same_v<T, SceneNode>) {
        ref = node;
      } else {
        T* component = node->GetComponent<T>();
        if (!component) {
          ctx.ErrorAt(where, "node \"" + path + "\" has no " + typeid(T).name() + " component");
          return;
        }
        ref = component;
      }
    });
  }
};

}  // namespace engine
