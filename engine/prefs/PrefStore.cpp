/*
 * Keeps preferences in memory and sends what changed to a backend as one commit. Reads are
 * answered from the full copy loaded at construction; a change goes into that copy and into a
 * pending set, which a write hands over and clears only on success. Row tables work the same way,
 * with a cache and a set of new rows. PrefTransaction raises a depth counter that holds back Flush
 * until the outermost transaction ends and writes.
 */
#include "engine/prefs/PrefStore.h"

#include <charconv>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The SQLite backend joins these names into its SQL text, so a name has to pass here before it
// gets there. "prefs" is refused because that backend keeps the entries in a table of that name.
bool IsTableName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() < 'a' || name.front() > 'z' || name == "prefs") return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}
}  // namespace

PrefTableRows MemoryPrefBackend::LoadRows(std::string_view table) {
  auto it = storedRows.find(table);
  return it == storedRows.end() ? PrefTableRows{} : it->second;
}

bool MemoryPrefBackend::Commit(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
                               bool deleteAllFirst, const PrefRows& newRows) {
  if (deleteAllFirst) stored.clear();
  // Map insert keeps the old value of a key that is already stored.
  for (const auto& [table, rows] : newRows) storedRows[table].insert(rows.begin(), rows.end());
  for (const auto& [key, value] : changes) {
    if (value)
      stored[key] = *value;
    else
      stored.erase(key);
  }
  ++commits;
  return true;
}

PrefStore::PrefStore(std::unique_ptr<PrefBackend> backend) : backend_(std::move(backend)) {
  values_ = backend_->LoadAll();
}

PrefStore::~PrefStore() = default;

bool PrefStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int PrefStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(fallback);
}

void PrefStore::Put(std::string_view key, PrefValue value) {
  values_[std::string(key)] = value;
  changes_[std::string(key)] = std::move(value);
  writeLog_.emplace_back(key);
}

void PrefStore::SetInt(std::string_view key, int value) {
  Put(key, value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
  Put(key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void PrefStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  // The nullopt is recorded even for a key not in memory, and it replaces a pending value: set
  // then delete before a flush leaves one deletion.
  changes_[std::string(key)] = std::nullopt;
}

void PrefStore::DeleteAll() {
  values_.clear();
  // Earlier pending changes are void once everything goes, but later ones still count: set a,
  // DeleteAll, set b commits a full delete followed by b alone.
  changes_.clear();
  deleteAll_ = true;
}

PrefTableRows& PrefStore::Table(std::string_view table) {
  auto it = rows_.find(table);
  // An empty result is cached too, so the backend is asked once per table.
  if (it == rows_.end()) it = rows_.emplace(std::string(table), backend_->LoadRows(table)).first;
  return it->second;
}

bool PrefStore::HasRow(std::string_view table, std::string_view key) {
  if (!IsTableName(table)) return false;
  const PrefTableRows& rows = Table(table);
  return rows.find(key) != rows.end();
}

bool PrefStore::InsertRow(std::string_view table, std::string_view key, std::string_view value) {
  if (!IsTableName(table)) {
    LogError("prefs: \"{}\" is not a table name", table);
    return false;
  }
  PrefTableRows& rows = Table(table);
  if (rows.find(key) != rows.end()) return false;
  rows.emplace(std::string(key), std::string(value));
  newRows_[std::string(table)].emplace(std::string(key), std::string(value));
  return true;
}

const PrefTableRows& PrefStore::Rows(std::string_view table) {
  static const PrefTableRows kNone;
  return IsTableName(table) ? Table(table) : kNone;
}

bool PrefStore::Flush() {
  return transactionDepth_ > 0 || Write();
}

bool PrefStore::Write() {
  if (!dirty()) return true;
  if (!backend_->Commit(changes_, deleteAll_, newRows_)) {
    // Logged at the first failure of a row of failures, so a retry on each flush does not flood
    // the log.
    if (!writeFailing_) LogError("preferences could not be written; they stay pending");
    writeFailing_ = true;
    return false;
  }
  if (writeFailing_) LogInfo("preferences written again");
  writeFailing_ = false;
  changes_.clear();
  deleteAll_ = false;
  newRows_.clear();
  return true;
}

bool PrefStore::Backup() {
  return Flush() && backend_->Backup();
}

uint64_t PrefStore::Digest(const std::vector<std::string_view>& keys) const {
  // FNV-1a over each key, its type and its value text.
  uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](std::string_view bytes) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    // The 0xff ends each piece, so "ab" then "c" hashes differently from "a" then "bc"; that byte
    // does not occur in UTF-8 text.
    hash = (hash ^ 0xffu) * 1099511628211ull;
  };
  for (std::string_view key : keys) {
    add(key);
    auto it = values_.find(key);
    if (it == values_.end()) {
      add("absent");
      continue;
    }
    char number[32];
    if (auto* i = std::get_if<int>(&it->second)) {
      // The type name keeps int 1 and float 1 apart, since both print as "1".
      add("int");
      add({number, static_cast<size_t>(std::to_chars(number, number + sizeof number, *i).ptr - number)});
    } else if (auto* f = std::get_if<float>(&it->second)) {
      add("float");
      add({number, static_cast<size_t>(std::to_chars(number, number + sizeof number, *f).ptr - number)});
    } else {
      add("string");
      add(std::get<std::string>(it->second));
    }
  }
  return hash;
}

PrefTransaction::PrefTransaction(PrefStore& store) : store_(&store) {
  ++store.transactionDepth_;
}

PrefTransaction::~PrefTransaction() {
  Commit();
}

bool PrefTransaction::Commit() {
  if (!store_) return true;
  PrefStore& store = *store_;
  // Cleared first so that the destructor after an explicit Commit does not lower the depth twice.
  // With two nested transactions the inner one takes the depth from 2 to 1 and returns true with
  // nothing written.
  store_ = nullptr;
  return --store.transactionDepth_ > 0 || store.Write();
}

}  // namespace engine
