/*
 * Runs the calls wired up in scene data. Invoke turns the stored names into a registered function,
 * finds the target node's component of that type and hands it the argument. A call that cannot run
 * is logged and returns false; InvokeAll ignores that result, so one failed call does not stop
 * those after it.
 */
#include "engine/scene/PersistentCall.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneNode.h"

namespace engine {

bool PersistentCall::Invoke(const Json& dynamicArgument) const {
  SceneNode* node = target.get();
  if (!node) {
    LogError("wired call {}.{}: the target node is gone", component, method);
    return false;
  }
  const ComponentType* type = ComponentRegistry::Global().Find(component);
  const ComponentMethod* fn = type ? type->FindMethod(method) : nullptr;
  if (!fn) {
    LogError("wired call on {}: {} has no method \"{}\"", node->path(), component, method);
    return false;
  }
  for (size_t i = 0; i < node->componentCount(); ++i) {
    Component* c = node->component(i);
    // The match is on the exact type, so a component of a derived class is passed over. Only the
    // first match is tried.
    if (std::type_index(typeid(*c)) != type->type) continue;
    if ((*fn)(*c, argument.isNull() ? dynamicArgument : argument)) return true;
    LogError("wired call {}.{} on {}: the argument does not fit", component, method, node->path());
    return false;
  }
  LogError("wired call: {} has no {} component", node->path(), component);
  return false;
}

void InvokeAll(const std::vector<PersistentCall>& calls, const Json& dynamicArgument) {
  // A call may change the list (a panel closing itself); run a copy.
  const auto snapshot = calls;  // NOLINT(performance-unnecessary-copy-initialization)
  for (const auto& call : snapshot) call.Invoke(dynamicArgument);
}

}  // namespace engine
