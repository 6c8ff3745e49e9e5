/*
 * Forwards a component's requests to the services that do the work: enabling goes to the scene's
 * runner, and routines go to the engine's routine runner with the component as their host. Scene,
 * engine and time are reached through node_, so these calls need a component attached to a node.
 */
#include "engine/scene/Component.h"

#include <typeinfo>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Scene& Component::scene() const {
  return node_->scene();
}
Engine& Component::engine() const {
  return node_->scene().engine();
}
const Time& Component::time() const {
  return engine().time();
}

void Component::SetEnabled(bool enabled) {
  scene().runner().SetEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ && node_->activeInHierarchy();
}

const std::string& Component::typeName() const {
  // One string per thread: the reference returned for an unregistered type changes with the next
  // such call there.
  static thread_local std::string fallback;
  if (type_) return type_->name;
  fallback = typeid(*this).name();
  return fallback;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Also catches a null node_, which engine() below would dereference.
  if (!isActiveAndEnabled()) {
    LogError("routine not started: {} on {} is inactive", typeName(), node_ ? node_->path() : "?");
    return {};
  }
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  engine().routines().StopAll(this);
}

}  // namespace engine
