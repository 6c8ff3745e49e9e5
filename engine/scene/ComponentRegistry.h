#pragma once
// The component types that scene files can name, with their execution order and field lists.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/json/JsonFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/RefCodec.h"

namespace engine {

/// One registered component type.
struct ComponentType {
  std::string name;
  int order = 0;
  uint32_t hooks = 0;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  /// Reads designer-set fields; null when the type has none.
  std::function<void(Component&, const Json&, JsonReadContext&)> readFields;
  /// Writes the same fields; null when the type has none.
  std::function<Json(const Component&, JsonWriteContext&)> writeFields;
  /// Names of the designer-set fields, in order.
  std::vector<std::string> fieldNames;
};

/// Registry of component types; types list their fields once with VisitFields.
class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  /// Registers T under `name` with an execution order (see ExecutionOrder.h).
  template <class T>
  void Register(std::string name, int order = 0);
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  /// The execution order of a type; 0 for unregistered types.
  int OrderOf(std::type_index type) const;
  const std::map<std::string, ComponentType, std::less<>>& types() const { return byName_; }

 private:
  void Add(ComponentType type);
  std::map<std::string, ComponentType, std::less<>> byName_;
  std::unordered_map<std::type_index, std::string> names_;
};

template <class T>
void ComponentRegistry::Register(std::string name, int order) {
  ComponentType type;
  type.name = std::move(name);
  type.order = order;
  type.hooks = ComponentHooksOf<T>();
  type.type = std::type_index(typeid(T));
  type.create = [] { return std::make_unique<T>(); };
  if constexpr (HasVisitFields<T>) {
    type.readFields = [](Component& c, const Json& json, JsonReadContext& ctx) {
      JsonCodec<T>::Read(json, static_cast<T&>(c), ctx);
    };
    type.writeFields = [](const Component& c, JsonWriteContext& ctx) {
      return JsonCodec<T>::Write(static_cast<const T&>(c), ctx);
    };
    JsonFieldNameCollector names;
    T probe;
    probe.VisitFields(names);
    type.fieldNames = std::move(names.names);
  }
  Add(std::move(type));
}

}  // namespace engine
