#pragma once
// The game's language: the saved choice ("Language"), the first choice from the device's
// language, and the switch of the engine's tables. Whoever selects a language (this manager, the
// splash, the tutorial's language panel), the UI's reading direction follows it. Lives for the
// whole run.
#include <string>
#include <string_view>

#include "src/tern_library/common/SingletonMono.h"

namespace engine {
class Engine;
}

namespace Game::Scripts::Settings {

class LocalizedManager : public Tern_Library::Common::SingletonMono<LocalizedManager> {
 public:
  /// Also the index in the engine's list of languages, so that list keeps this order.
  enum class Language { NONE = -1, Iraq = 0, English = 1, Philip = 2, Germany = 3, India = 4, VietNam = 5 };

  /// A language change is under way.
  bool active = false;

  /// Creates the manager on a node kept across scenes and applies the saved (or first) language.
  static LocalizedManager& Start(engine::Engine& engine);
  /// The language a device set to `systemLanguage` starts in.
  static Language DefaultFor(std::string_view systemLanguage);
  /// The saved language, NONE before the first choice.
  static Language Saved();

  /// Selects `language` once the tables are ready and saves it; ignored while a change is under
  /// way or for a language that is not in the list.
  void ChangeLocal(Language language);
  void ChangeLocal(int language) { ChangeLocal(static_cast<Language>(language)); }

  template <class V>
  void VisitFields(V& v) {
    SingletonMono::VisitFields(v);
  }

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  /// Without a saved language, chooses one from the device and saves it.
  void SetDefaultLanguage();
  void Apply(int index);
  /// Mirrors the UI for a right-to-left language.
  void FollowDirection();
  int subscription_ = 0;
};

}  // namespace Game::Scripts::Settings
