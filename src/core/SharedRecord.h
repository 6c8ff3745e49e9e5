#pragma once
// Records that other objects keep and change in place (a shelf's record, a hired cashier's, a
// piece of trash's) live behind shared pointers, so the list they sit in can grow or shrink
// without leaving their holders pointing at moved memory. In JSON they are plain objects.
#include <memory>

#include "engine/json/JsonFields.h"

namespace engine {

template <class T>
struct JsonCodec<std::shared_ptr<T>, std::enable_if_t<HasVisitFields<T>>> {
  static Json Write(const std::shared_ptr<T>& p, JsonWriteContext& ctx) {
    return p ? JsonCodec<T>::Write(*p, ctx) : Json();
  }
  /// Always leaves a record: a null or broken element reads as a zero record.
  static void Read(const Json& json, std::shared_ptr<T>& p, JsonReadContext& ctx) {
    p = std::make_shared<T>();
    if (json.isNull()) return;
    JsonCodec<T>::Read(json, *p, ctx);
  }
};

}  // namespace engine
