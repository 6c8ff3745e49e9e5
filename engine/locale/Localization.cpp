/*
 * Looks up game texts by key in the selected language, then in the fallback language, and finally
 * returns the key itself. The constructor reads the language list and settles both indexes; a
 * language's table is loaded on first use by TableOf and kept until ReloadTables. Format runs the
 * found text through CompositeFormat. Changing the language or reloading the tables notifies the
 * subscribers, and FirstReport keeps a repeated problem from being logged at every lookup.
 */
#include "engine/locale/Localization.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/locale/CompositeFormat.h"

namespace engine {

namespace {

constexpr const char* kLanguagesFile = "locale/languages.json";

// The shape of the language file. Without a "default" member the string stays empty, and
// LoadLanguages then selects the fallback language.
struct LanguageList {
  std::string defaultLanguage;
  std::vector<LanguageInfo> languages;

  template <class V>
  void VisitFields(V& v) {
    v("default", defaultLanguage);
    v("languages", languages);
  }
};

// Codes name table files; keep them to plain file names.
bool ValidCode(std::string_view code) {
  return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

Localization::Localization(Engine& engine) : engine_(engine) {
  LoadLanguages();
}

Localization::~Localization() = default;

// On return both fallback_ and selected_ are valid indexes, even when the file is absent or
// broken. Get and FirstReport index languages_ with selected_ and depend on that.
void Localization::LoadLanguages() {
  LanguageList list;
  if (const Json* doc = engine_.assets().LoadJson(kLanguagesFile)) {
    std::vector<std::string> errors;
    if (!FromJson(*doc, list, MissingMember::KeepDefault, kLanguagesFile, &errors))
      for (const auto& e : errors) LogError("{}", e);
  }
  // Entries stay in place even when unusable: a language's index is its number in game code.
  for (const auto& language : list.languages)
    if (!ValidCode(language.code)) LogError("{}: unusable language code \"{}\"", kLanguagesFile, language.code);
  languages_ = std::move(list.languages);
  if (IndexOf(kFallbackCode) < 0) {
    LogError("{}: no \"{}\" language; adding it", kLanguagesFile, kFallbackCode);
    // Added at the end so that the listed languages keep their numbers.
    languages_.push_back({std::string(kFallbackCode), "English", "English", false});
  }
  // Looked up again because the entry may just have been added.
  fallback_ = IndexOf(kFallbackCode);
  const std::string wanted = list.defaultLanguage.empty() ? std::string(kFallbackCode) : list.defaultLanguage;
  selected_ = IndexOf(wanted);
  if (selected_ < 0) {
    LogError("{}: default language \"{}\" is not listed", kLanguagesFile, wanted);
    selected_ = fallback_;
  }
}

// Runs the callback at once: the constructor has already loaded the list, and tables load on
// demand, so there is nothing to wait for.
void Localization::WhenReady(const std::function<void()>& callback) {
  if (callback) callback();
}

int Localization::IndexOf(std::string_view code) const {
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i].code == code) return static_cast<int>(i);
  return -1;
}

int Localization::IndexOfSystemLanguage(std::string_view systemLanguage) const {
  // An empty name would otherwise match the first entry whose systemLanguage is empty.
  if (systemLanguage.empty()) return -1;
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i].systemLanguage == systemLanguage) return static_cast<int>(i);
  return -1;
}

bool Localization::SelectLanguage(int index) {
  if (index < 0 || index >= static_cast<int>(languages_.size())) {
    LogError("no language at index {} ({} available)", index, languages_.size());
    return false;
  }
  // Selecting the current language again succeeds without notifying anyone.
  if (index == selected_) return true;
  selected_ = index;
  LogInfo("language: {}", languages_[static_cast<size_t>(index)].code);
  Notify();
  return true;
}

bool Localization::SelectLanguage(std::string_view code) {
  const int index = IndexOf(code);
  if (index < 0) {
    LogError("no language with code \"{}\"", code);
    return false;
  }
  return SelectLanguage(index);
}

// Ids come from a counter that only goes up, so a late Unsubscribe with an old id does not remove
// a newer listener.
int Localization::Subscribe(std::function<void()> onChanged) {
  const int id = nextSubscriber_++;
  subscribers_.emplace_back(id, std::move(onChanged));
  return id;
}

void Localization::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void Localization::Notify() {
  // Raised before the listeners run, so one that reads the count already sees the new value.
  ++changes_;
  // Listeners may subscribe or unsubscribe while hearing; run a snapshot and skip the removed.
  const auto snapshot = subscribers_;
  // A listener added during this round is not in the snapshot and first hears the next change. An
  // empty function is skipped, as calling it would throw.
  for (const auto& [id, fn] : snapshot) {
    const bool still =
        std::any_of(subscribers_.begin(), subscribers_.end(), [id = id](const auto& s) { return s.first == id; });
    if (still && fn) fn();
  }
}

// Destroys every loaded table, so references obtained from TextsOf end here. Clearing reported_
// lets a problem that is still present be logged again, and subscribers are told because texts may
// differ though the language is the same.
void Localization::ReloadTables() {
  tables_.clear();
  reported_.clear();
  Notify();
}

// The index must be valid; TextsOf checks it for outside callers. Tables sit behind unique_ptr, so
// a returned reference stays good while other languages load.
const Localization::Table& Localization::TableOf(int index) {
  auto& slot = tables_[index];
  if (slot) return *slot;
  // Stored before loading, so a language with a bad code or no files keeps an empty table and is
  // not tried again at each lookup.
  slot = std::make_unique<Table>();
  const LanguageInfo& language = languages_[static_cast<size_t>(index)];
  if (!ValidCode(language.code)) return *slot;
  // A language's table is locale/<code>.json plus every locale/<code>/*.json, so each part of
  // the game keeps its texts in a file of its own.
  std::vector<std::string> files;
  const std::string main = "locale/" + language.code + ".json";
  if (engine_.assets().ReadText(main)) files.push_back(main);
  for (auto& f : engine_.assets().ListJsonFiles("locale/" + language.code)) files.push_back(std::move(f));
  if (files.empty()) LogError("asset not found: {} (no table for \"{}\")", main, language.code);
  for (const auto& file : files) {
    const Json* doc = engine_.assets().LoadJson(file);
    if (!doc) continue;  // logged by the loader; its keys fall back
    if (!doc->isObject()) {
      LogError("{}: expected an object of key -> text", file);
      continue;
    }
    for (const auto& [key, value] : doc->members()) {
      if (!value.isString()) {
        LogError("{}: the text of \"{}\" is not a string", file, key);
        continue;
      }
      // emplace leaves an existing key alone, so the first definition wins; the main file is read
      // first and beats the files in the folder.
      if (!slot->emplace(key, value.StringRef()).second) LogError("{}: \"{}\" is defined twice", file, key);
    }
  }
  return *slot;
}

const std::map<std::string, std::string, std::less<>>& Localization::TextsOf(int index) {
  // Static, so the reference returned for an index out of range stays valid.
  static const Table empty;
  if (index < 0 || index >= static_cast<int>(languages_.size())) return empty;
  return TableOf(index);
}

// True the first time a kind of problem, the selected language and a key come together, as in
// "missing", "de", "menu.play". After a language change the same key can be reported once more.
bool Localization::FirstReport(std::string_view what, std::string_view key) {
  std::string id = std::string(what) + '\n' + languages_[static_cast<size_t>(selected_)].code + '\n' + std::string(key);
  return reported_.insert(std::move(id)).second;
}

bool Localization::Has(std::string_view key) {
  if (TableOf(selected_).contains(key)) return true;
  return TableOf(fallback_).contains(key);
}

// A text found only in the fallback language is logged as a warning, one found nowhere as an
// error. The key is returned in that case, so the gap shows on screen instead of an empty text.
std::string Localization::Get(std::string_view key) {
  const Table& table = TableOf(selected_);
  if (auto it = table.find(key); it != table.end()) return it->second;
  const std::string& code = languages_[static_cast<size_t>(selected_)].code;
  // When the fallback language is itself selected, its table has just been searched.
  if (selected_ != fallback_) {
    const Table& english = TableOf(fallback_);
    if (auto it = english.find(key); it != english.end()) {
      if (FirstReport("missing", key))
        LogWarning("localisation key \"{}\" missing in \"{}\"; using English", key, code);
      return it->second;
    }
  }
  if (FirstReport("missing", key)) LogError("localisation key \"{}\" missing in \"{}\"", key, code);
  return std::string(key);
}

std::string Localization::Format(std::string_view key, std::span<const FormatArg> args) {
  // For a missing key the pattern is the key itself, so the arguments are normally left unused.
  const std::string pattern = Get(key);
  std::string error;
  std::string text = CompositeFormat::Apply(pattern, args, &error);
  // The text is returned even when an item was faulty, with that item kept as written; only the
  // log entry is limited to once.
  if (!error.empty() && FirstReport("format", key)) LogError("localisation key \"{}\": {}", key, error);
  return text;
}

}  // namespace engine
