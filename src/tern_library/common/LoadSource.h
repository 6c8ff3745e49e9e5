#pragma once
// Loading of the application's resources by name (assets/resources/<path>...).
#include <optional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace Tern_Library::Common {

class LoadSource {
 public:
  /// The typed asset resources/<path>.json, loaded once and shared; null (logged) when missing.
  template <class T>
  static T* LoadObject(const std::string& path) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
      engine::LogError("LoadSource: no running engine to load \"{}\"", path);
      return nullptr;
    }
    return e->assets().template Load<T>(path);
  }
  /// The text of resources/<path> as a text asset (.txt, .json, or the exact file name); nothing
  /// (logged) when there is none.
  static std::optional<std::string> LoadSourceData(const std::string& path);
  /// The asset path of the image resources/<path>.png, which sprite users load; nothing (logged)
  /// when there is none.
  static std::optional<std::string> LoadSprite(const std::string& path);
};

}  // namespace Tern_Library::Common
