#pragma once
// Base of every catalogue asset, and how saved records and scene files refer to one.
//
// An entry is identified by its asset name (the file name of its JSON asset) and carries a
// designer-given `instanceID` that never changes once shipped: saved records refer to entries as
// {"instanceID": n}, so ids must stay put when entries are added, reordered or renamed. Scene and
// catalogue files may refer to an entry by its asset name instead ("BottledWater").
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/JsonFields.h"

namespace Game::Scripts {

/// Which list an entry is looked up in by name.
enum class CatalogueKind { Item, License, Section, Cashier };

class CatalogueEntry {
 public:
  virtual ~CatalogueEntry() = default;
  /// The asset name; set by the loader, not read from the file.
  std::string name;
  int instanceID = 0;
};

/// The entry of the loaded catalogue (or the one being loaded) with that id; null when none.
const CatalogueEntry* ResolveCatalogueID(int instanceID);
/// The entry of a kind with that asset name; items look in the products, then the furniture.
const CatalogueEntry* ResolveCatalogueName(std::string_view name, CatalogueKind kind);

}  // namespace Game::Scripts

namespace engine {

/// A reference to a catalogue entry: written {"instanceID": n} (0 for none); read from that form
/// or from an asset name. Resolution waits until the whole document has been read, so entries may
/// refer to entries loaded after them.
template <class T>
struct JsonCodec<const T*, std::enable_if_t<std::is_base_of_v<Game::Scripts::CatalogueEntry, T>>> {
  static Json Write(const T* entry, JsonWriteContext&) {
    Json object = Json::MakeObject();
    object.Set("instanceID", Json(entry ? entry->instanceID : 0));
    return object;
  }

  static void Read(const Json& json, const T*& entry, JsonReadContext& ctx) {
    entry = nullptr;
    if (json.isNull()) return;
    if (json.isString()) {
      if (json.StringRef().empty()) return;
      ctx.deferred.push_back([&entry, &ctx, name = json.StringRef(), where = ctx.Where()] {
        entry = dynamic_cast<const T*>(Game::Scripts::ResolveCatalogueName(name, T::kKind));
        if (!entry) ctx.ErrorAt(where, "no catalogue entry named \"" + name + "\"");
      });
      return;
    }
    const Json* id = json.isObject() ? json.Find("instanceID") : nullptr;
    if (!json.isObject() || (id && !id->isInt())) {
      ctx.Error("expected {\"instanceID\": n} or an asset name");
      return;
    }
    const int64_t n = id ? id->AsInt() : 0;
    if (n == 0) return;
    ctx.deferred.push_back([&entry, &ctx, n, where = ctx.Where()] {
      const auto* found =
          n >= INT32_MIN && n <= INT32_MAX ? Game::Scripts::ResolveCatalogueID(static_cast<int>(n)) : nullptr;
      entry = dynamic_cast<const T*>(found);
      if (!entry)
        ctx.ErrorAt(where, found ? "instanceID " + std::to_string(n) + " is another kind of catalogue entry"
                                 : "no catalogue entry with instanceID " + std::to_string(n));
    });
  }
};

}  // namespace engine
