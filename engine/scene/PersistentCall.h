#pragma once
// Designer-wired calls: a named method of a component on a node, with an optional fixed
// argument, stored in scene JSON as
//   {"target": "/GameManager", "component": "GameManager", "method": "OnRotateClick", "argument": 90}
// Widgets run their calls after their code listeners. Methods are registered with the
// component's type (ComponentRegistry::RegisterMethod), so data can name only what code exposes.
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/scene/Object.h"
#include "engine/scene/RefCodec.h"

namespace engine {

class SceneNode;

struct PersistentCall {
  Ref<SceneNode> target;
  std::string component;
  std::string method;
  /// Fixed argument; null means the widget's own value (a toggle's state) or none.
  Json argument;

  template <class V>
  void VisitFields(V& v) {
    v("target", target);
    v("component", component);
    v("method", method);
    v("argument", argument);
  }

  /// Runs the call with its fixed argument, or `dynamicArgument` when it has none; false (logged)
  /// when the target, component or method is missing.
  bool Invoke(const Json& dynamicArgument = Json()) const;
};

/// Runs every call in order.
void InvokeAll(const std::vector<PersistentCall>& calls, const Json& dynamicArgument = Json());

/// A raw JSON value as a field.
template <>
struct JsonCodec<Json> {
  static Json Write(const Json& v, JsonWriteContext&) { return v; }
  static void Read(const Json& j, Json& v, JsonReadContext&) { v = j; }
};

}  // namespace engine
