#pragma once
// Localised strings: a key -> text table per language (assets/locale/<code>.json), the ordered
// list of languages (assets/locale/languages.json), the selected language with change
// notifications, and "{0}"/"{1}" arguments filled with en-US number formats.
//
// Lookup order: the selected language's table, then English, then the key itself. A key missing
// from the selected language is logged once per key and language: as a warning when English has
// it, as an error when the key itself is shown.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/locale/FormatArg.h"

namespace engine {

/// One available language as listed in languages.json.
struct LanguageInfo {
  /// File name of its table: "en" for locale/en.json.
  std::string code;
  /// Name shown to the player, in the language itself.
  std::string name;
  /// The device's system-language name that means this language ("German"), if any.
  std::string systemLanguage;
  /// Written right to left (Arabic): the UI mirrors for it (engine/ui UiDirection).
  bool rightToLeft = false;

  template <class V>
  void VisitFields(V& v) {
    v("code", code);
    v("name", name);
    v("systemLanguage", systemLanguage);
    v("rightToLeft", rightToLeft);
  }
};

/// The localisation service of an engine.
class Localization final : public EngineService {
 public:
  /// Code of the language every other falls back to.
  static constexpr std::string_view kFallbackCode = "en";

  explicit Localization(Engine& engine);
  ~Localization() override;

  /// The tables are read on demand, so the service is ready as soon as it exists; the flag and
  /// callback keep callers written for an asynchronous start working.
  bool isReady() const { return ready_; }
  /// Runs `callback` once the service is ready (at once when it already is).
  void WhenReady(const std::function<void()>& callback);

  /// The available languages in their fixed order; the index is the language's number.
  const std::vector<LanguageInfo>& languages() const { return languages_; }
  /// Index of the language with `code`, or -1.
  int IndexOf(std::string_view code) const;
  /// Index of the language whose systemLanguage is `systemLanguage`, or -1.
  int IndexOfSystemLanguage(std::string_view systemLanguage) const;

  int selectedIndex() const { return selected_; }
  /// The selected language's entry.
  const LanguageInfo& selected() const { return languages_[static_cast<size_t>(selected_)]; }
  /// Selects a language by index; an index out of range is logged and changes nothing.
  /// Subscribers hear of every real change.
  bool SelectLanguage(int index);
  bool SelectLanguage(std::string_view code);

  /// Calls `onChanged` whenever texts may have changed (language selected, tables reloaded).
  /// Returns an id for Unsubscribe.
  int Subscribe(std::function<void()> onChanged);
  void Unsubscribe(int id);
  /// Counts the changes subscribers heard of: a text made at one count is current while the
  /// count stays.
  uint64_t changes() const { return changes_; }

  /// Whether the selected language or English has `key`.
  bool Has(std::string_view key);
  /// The text of `key` in the selected language, else English, else the key itself.
  std::string Get(std::string_view key);
  /// Get(key) with its "{0}", "{1:0.00}" ... items filled from `args`; a malformed item or a
  /// missing argument is logged once per key and kept as written.
  std::string Format(std::string_view key, std::span<const FormatArg> args);
  template <class... A>
  std::string Format(std::string_view key, const A&... args) {
    const FormatArg list[] = {FormatArg(args)...};
    return Format(key, std::span<const FormatArg>(list, sizeof...(A)));
  }
  std::string Format(std::string_view key) { return Format(key, std::span<const FormatArg>()); }

  /// Every key -> text of the language at `index` (its own table, without the English
  /// fallback); empty for an index out of range.
  const std::map<std::string, std::string, std::less<>>& TextsOf(int index);

  /// Drops the loaded tables so they are read again, and tells subscribers.
  void ReloadTables();

 private:
  using Table = std::map<std::string, std::string, std::less<>>;

  void LoadLanguages();
  const Table& TableOf(int index);
  void Notify();
  /// True the first time for this (language, key) pair.
  bool FirstReport(std::string_view what, std::string_view key);

  Engine& engine_;
  std::vector<LanguageInfo> languages_;
  int selected_ = 0;
  uint64_t changes_ = 0;
  int fallback_ = 0;
  bool ready_ = true;
  std::map<int, std::unique_ptr<Table>> tables_;
  std::vector<std::pair<int, std::function<void()>>> subscribers_;
  int nextSubscriber_ = 1;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
