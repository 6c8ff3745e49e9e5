#pragma once
// Records kept as JSON text entries of the preference store. Members are written in field order;
// reading takes missing members as zero, as the save format always has.
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"
#include "engine/prefs/PrefStore.h"
#include "src/core/CurrentEngine.h"

namespace Game::Scripts {

enum class RecordStatus {
  /// No entry, or an empty text.
  Absent,
  Loaded,
  /// The entry is not a JSON object (logged); the caller falls back to its default.
  Unreadable,
};

/// Reads the record stored under `key` into `out`. Members of the wrong type read as zero and are
/// logged; `out` is untouched unless the result is Loaded.
template <class T>
RecordStatus LoadRecord(std::string_view key, T& out) {
  auto& prefs = CurrentEngine().prefs();
  if (!prefs.HasKey(key)) return RecordStatus::Absent;
  // A fallback no JSON text can equal tells an entry of another type from an empty one.
  static constexpr std::string_view kNotText = "\x01";
  const std::string text = prefs.GetString(key, kNotText);
  if (text == kNotText) {
    engine::LogError("saved \"{}\" is not a text entry; using the default", key);
    return RecordStatus::Unreadable;
  }
  if (text.empty()) return RecordStatus::Absent;
  engine::JsonError error;
  auto json = engine::Json::Parse(text, &error);
  if (!json || !json->isObject()) {
    engine::LogError("saved \"{}\" cannot be read ({}); using the default", key,
                     json ? "not an object" : error.ToString());
    return RecordStatus::Unreadable;
  }
  T record{};
  std::vector<std::string> errors;
  engine::FromJson(*json, record, engine::MissingMember::Zero, std::string(key), &errors);
  for (const auto& e : errors) engine::LogError("saved {}", e);
  out = std::move(record);
  return RecordStatus::Loaded;
}

/// Writes `record` as JSON text under `key`.
template <class T>
void SaveRecord(std::string_view key, const T& record) {
  CurrentEngine().prefs().SetString(key, engine::ToJson(record).Dump());
}

}  // namespace Game::Scripts
