#pragma once
// The component types that scene files can name, with their execution order and field lists.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/RefCodec.h"

namespace engine {

/// A method callable from data: takes the component and the argument (null for none); false
/// when the argument does not fit.
using ComponentMethod = std::function<bool(Component&, const Json&)>;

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
  /// Methods that wired calls in scene files may name.
  std::map<std::string, ComponentMethod, std::less<>> methods;
  const ComponentMethod* FindMethod(std::string_view methodName) const {
    auto it = methods.find(methodName);
    return it == methods.end() ? nullptr : &it->second;
  }
};

/// Registry of component types; types list their fields once with VisitFields.
class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  /// Registers T under `name` with an execution order (see ExecutionOrder.h).
  template <class T>
  void Register(std::string name, int order = 0);
  /// Exposes a method of the registered type T to wired calls (no argument, or one bool, int,
  /// float or string argument).
  template <class T, class... A>
  void RegisterMethod(std::string name, void (T::*fn)(A...));
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  /// The execution order of a type; 0 for unregistered types.
  int OrderOf(std::type_index type) const;
  const std::map<std::string, ComponentType, std::less<>>& types() const { return byName_; }

 private:
  void Add(ComponentType type);
  ComponentType* FindMutable(std::type_index type);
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

namespace detail {
template <class A>
bool MethodArgument(const Json& json, A& out) {
  using T = std::decay_t<A>;
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.isBool()) return false;
    out = json.AsBool();
  } else if constexpr (std::is_integral_v<T>) {
    if (!json.isNumber()) return false;
    out = static_cast<T>(json.AsInt());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.isNumber()) return false;
    out = static_cast<T>(json.AsNumber());
  } else {
    static_assert(std::is_same_v<T, std::string>, "wired methods take bool, int, float or string");
    if (!json.isString()) return false;
    out = json.StringRef();
  }
  return true;
}
}  // namespace detail

namespace detail {
template <class... A>
struct FirstArgument {
  using type = int;
};
template <class A>
struct FirstArgument<A> {
  using type = std::decay_t<A>;
};
}  // namespace detail

template <class T, class... A>
void ComponentRegistry::RegisterMethod(std::string name, void (T::*fn)(A...)) {
  static_assert(sizeof...(A) <= 1, "wired methods take at most one argument");
  ComponentType* type = FindMutable(std::type_index(typeid(T)));
  if (!type) {
    LogError("RegisterMethod {}: the component type is not registered", name);
    return;
  }
  type->methods[name] = [fn](Component& c, const Json& arg) {
    if constexpr (sizeof...(A) == 0) {
      (void)arg;
      (static_cast<T&>(c).*fn)();
      return true;
    } else {
      typename detail::FirstArgument<A...>::type value{};
      if (!detail::MethodArgument(arg, value)) return false;
      (static_cast<T&>(c).*fn)(value);
      return true;
    }
  };
}

}  // namespace engine
