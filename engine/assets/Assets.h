#pragma once
// Assets by resource name from the assets/ folder: text and JSON files, scenes, templates and
// typed configuration assets read through their field lists.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"

namespace engine {

class Assets {
 public:
  explicit Assets(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  /// The text of a file below the root, or nothing when it cannot be read.
  std::optional<std::string> ReadText(const std::string& relativePath) const;
  /// The parsed JSON of a file below the root, cached. Missing or malformed files log an error
  /// naming the file, line and column, and give null.
  const Json* LoadJson(const std::string& relativePath);

  /// The relative path of a named asset of a kind ("scenes", "templates", "resources"). Scenes
  /// and resources are named by their path below the kind's folder without ".json"; templates by
  /// their file name, wherever they sit below templates/.
  std::optional<std::string> Find(std::string_view kind, std::string_view name) const;
  /// Names of every asset of a kind.
  std::vector<std::string> List(std::string_view kind) const;
  /// Relative paths of the .json files below `folder` (recursively, overrides included), sorted.
  std::vector<std::string> ListJsonFiles(const std::string& folder) const;
  const Json* Scene(std::string_view name) { return LoadNamed("scenes", name); }
  const Json* Template(std::string_view name) { return LoadNamed("templates", name); }
  const Json* Resource(std::string_view name) { return LoadNamed("resources", name); }

  /// A typed asset read from resources/<name>.json with its fields' defaults kept for missing
  /// members; loaded once and shared. Null (logged) when the file is missing or malformed.
  template <class T>
  T* Load(const std::string& name);

  /// Replaces a file's contents in memory (tests and tools); later loads see the new text.
  void Override(const std::string& relativePath, std::string text);

 private:
  const Json* LoadNamed(std::string_view kind, std::string_view name);
  void BuildIndex() const;

  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Json>, std::less<>> jsonCache_;
  std::map<std::string, std::string, std::less<>> overrides_;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> typed_;
  mutable bool indexed_ = false;
  mutable std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> index_;
};

template <class T>
T* Assets::Load(const std::string& name) {
  const auto key = std::make_pair(name, std::type_index(typeid(T)));
  if (auto it = typed_.find(key); it != typed_.end()) return static_cast<T*>(it->second.get());
  const Json* json = Resource(name);
  if (!json) return nullptr;
  auto asset = std::make_shared<T>();
  JsonReadContext ctx(MissingMember::KeepDefault, "resources/" + name + ".json");
  JsonCodec<T>::Read(*json, *asset, ctx);
  ctx.RunDeferred();
  for (const auto& e : ctx.errors) LogError("{}", e);
  T* raw = asset.get();
  typed_[key] = std::move(asset);
  return raw;
}

}  // namespace engine
