/*
 * Resolves resource names to text contents or to an image path under resources/. Both lookups
 * apply the same name check first, and a missing engine, a refused name and an absent file end
 * alike: a logged error and an empty optional.
 */
#include "src/tern_library/common/LoadSource.h"

#include <filesystem>

namespace Tern_Library::Common {

namespace {
// Resource names come from data: they stay inside the resources folder.
bool SafeName(const std::string& path) {
  // Any ".." is refused, even inside a plain name such as "a..b".
  return !path.empty() && path.find("..") == std::string::npos && !std::filesystem::path(path).is_absolute();
}
}  // namespace

std::optional<std::string> LoadSource::LoadSourceData(const std::string& path) {
  engine::Engine* e = engine::Engine::Current();
  if (e && SafeName(path))
    for (const char* suffix : {".txt", ".json", ""})
      if (auto text = e->assets().ReadText("resources/" + path + suffix)) return text;
  engine::LogError("LoadSource: no text resource named \"{}\"", path);
  return std::nullopt;
}

std::optional<std::string> LoadSource::LoadSprite(const std::string& path) {
  engine::Engine* e = engine::Engine::Current();
  if (e && SafeName(path)) {
    const std::string relative = "resources/" + path + ".png";
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (std::filesystem::is_regular_file(e->assets().root() / relative, ec)) return relative;
  }
  engine::LogError("LoadSource: no sprite resource named \"{}\"", path);
  return std::nullopt;
}

}  // namespace Tern_Library::Common
