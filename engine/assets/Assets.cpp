/*
 * Reads files below one root folder and finds them by kind and name. A name goes through Find to a
 * relative path, then through LoadJson, which takes the text from ReadText and caches the parsed
 * result. In-memory overrides sit in front of the disk in reading, indexing and listing alike. The
 * name index is built on first use and again after an override changes the set of files.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::string> Assets::ReadText(const std::string& relativePath) const {
  if (auto it = overrides_.find(relativePath); it != overrides_.end()) return it->second;
  // Asset names come from data files: never leave the assets folder.
  const std::filesystem::path rel(relativePath);
  // The test is on the raw text, so a harmless name such as "a..b.json" is refused as well.
  if (rel.is_absolute() || relativePath.find("..") != std::string::npos) return std::nullopt;
  std::ifstream in(root_ / rel, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The cache owns the result, and the pointer stays good while other files are loaded. Failures are
// not cached: the next call tries again and logs again.
const Json* Assets::LoadJson(const std::string& relativePath) {
  if (auto it = jsonCache_.find(relativePath); it != jsonCache_.end()) return it->second.get();
  auto text = ReadText(relativePath);
  if (!text) {
    LogError("asset not found: {}", relativePath);
    return nullptr;
  }
  JsonError error;
  auto json = Json::Parse(*text, &error);
  if (!json) {
    LogError("{}:{}", relativePath, error.ToString());
    return nullptr;
  }
  auto& slot = jsonCache_[relativePath];
  slot = std::make_unique<Json>(std::move(*json));
  return slot.get();
}

void Assets::BuildIndex() const {
  indexed_ = true;
  index_.clear();
  for (const char* kind : {"scenes", "templates", "resources"}) {
    auto& names = index_[kind];
    const auto dir = root_ / kind;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    // The error-code overloads do not throw for file system errors; a failing walk just ends the
    // listing of this kind.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      const std::string rel = std::filesystem::relative(it->path(), root_).generic_string();
      // "templates/ui/Shop.json" is named "Shop", while "scenes/levels/One.json" is named
      // "levels/One".
      std::string name = std::string(kind) == "templates"
                             ? it->path().stem().string()
                             : std::filesystem::relative(it->path(), dir).replace_extension().generic_string();
      // On a clash the first file found keeps the name, and directory order is unspecified, so
      // names should be unique.
      if (auto [pos, inserted] = names.emplace(name, rel); !inserted)
        LogError("two assets named \"{}\": {} and {}", name, pos->second, rel);
    }
  }
  // Overrides come after the disk and assign instead of emplacing, so they win over a file of the
  // same name without an error.
  for (const auto& [path, text] : overrides_) {
    for (const char* kind : {"scenes", "templates", "resources"}) {
      const std::string prefix = std::string(kind) + "/";
      // Searching backwards from position 0 is a starts-with test.
      if (path.rfind(prefix, 0) != 0 || path.size() < 5 || path.substr(path.size() - 5) != ".json") continue;
      std::filesystem::path p(path);
      // For "scenes/levels/One.json" this takes 22 - 7 - 5 = 10 characters: "levels/One".
      std::string name = std::string(kind) == "templates" ? p.stem().string()
                                                          : path.substr(prefix.size(), path.size() - prefix.size() - 5);
      index_[kind][name] = path;
    }
  }
}

std::optional<std::string> Assets::Find(std::string_view kind, std::string_view name) const {
  if (!indexed_) BuildIndex();
  auto k = index_.find(kind);
  if (k == index_.end()) return std::nullopt;
  auto n = k->second.find(name);
  if (n == k->second.end()) return std::nullopt;
  return n->second;
}

std::vector<std::string> Assets::List(std::string_view kind) const {
  if (!indexed_) BuildIndex();
  std::vector<std::string> out;
  if (auto k = index_.find(kind); k != index_.end())
    for (const auto& [name, path] : k->second) out.push_back(name);
  return out;
}

// Walks the disk on each call instead of using the index, so it also reaches folders outside the
// three kinds.
std::vector<std::string> Assets::ListJsonFiles(const std::string& folder) const {
  std::vector<std::string> out;
  if (folder.find("..") != std::string::npos) return out;
  std::error_code ec;
  const auto dir = root_ / folder;
  if (std::filesystem::is_directory(dir, ec)) {
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json")
        out.push_back(std::filesystem::relative(it->path(), root_).generic_string());
  }
  // The closing slash keeps folder "ui" from matching "uikit/a.json"; an empty folder gives an
  // empty prefix, which matches overrides anywhere.
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const auto& [path, text] : overrides_)
    if (path.rfind(prefix, 0) == 0 && path.size() > 5 && path.substr(path.size() - 5) == ".json" &&
        std::find(out.begin(), out.end(), path) == out.end())
      out.push_back(path);
  std::sort(out.begin(), out.end());
  return out;
}

const Json* Assets::LoadNamed(std::string_view kind, std::string_view name) {
  auto path = Find(kind, name);
  if (!path) {
    // Drops the plural ending for the message: "scenes" becomes "scene".
    LogError("no {} asset named \"{}\"", kind.substr(0, kind.size() - 1), name);
    return nullptr;
  }
  return LoadJson(*path);
}

void Assets::Override(const std::string& relativePath, std::string text) {
  overrides_[relativePath] = std::move(text);
  // Destroys the parsed document, so pointers LoadJson gave out for this path must no longer be
  // used.
  jsonCache_.erase(relativePath);
  // The path may be new, so the next Find or List rebuilds the names.
  indexed_ = false;
}

}  // namespace engine
