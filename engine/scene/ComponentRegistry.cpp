/*
 * Keeps component types in two maps: byName_ holds the descriptions, and names_ leads from a C++
 * type to its registered name. A lookup by type goes through both, and a miss in either gives
 * null.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
  if (auto it = names_.find(type.type); it != names_.end() && it->second != type.name)
    LogWarning("component type registered twice: {} and {}", it->second, type.name);
  names_[type.type] = type.name;
  // Registering again (tests, tools) keeps the methods already exposed.
  if (auto old = byName_.find(type.name); old != byName_.end() && type.methods.empty())
    type.methods = std::move(old->second.methods);
  // Registering a name again assigns into the existing map entry, so pointers from Find stay valid
  // but show the new contents.
  byName_[type.name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = names_.find(type);
  return it == names_.end() ? nullptr : Find(it->second);
}

ComponentType* ComponentRegistry::FindMutable(std::type_index type) {
  auto it = names_.find(type);
  if (it == names_.end()) return nullptr;
  auto t = byName_.find(it->second);
  return t == byName_.end() ? nullptr : &t->second;
}

int ComponentRegistry::OrderOf(std::type_index type) const {
  // Types that were not registered run with the default order 0.
  const ComponentType* t = Find(type);
  return t ? t->order : 0;
}

}  // namespace engine
