#pragma once
// Small static helpers: time texts, node lookups, platform facts, rich text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"

namespace Tern_Library::Common {

class Master {
 public:
  /// "05" below a minute, "02:05" below an hour, "01:01:01" up to a day, then "1d 01:01:01".
  /// Fractions are dropped and negative times read as 0.
  static std::string ConvertSecond(double second);
  /// Always "mm:ss" of the minutes and seconds parts (the hours are dropped).
  static std::string ConvertSecond2(double second);
  /// "45s", "02m 05s", "01h 02m 05s"; "> 2 days" from one full day on.
  static std::string ConvertSecondWithPara(double second);
  /// "45m", "1h", "1h 5m", "1d", "1d 1h 1m": parts that are 0 are left out.
  static std::string ConvertMinute(int minute);

  /// `parent` or the first node below it (depth first, inactive ones included) named
  /// `childName`; null when there is none.
  static engine::SceneNode* GetChildByName(engine::SceneNode* parent, std::string_view childName);
  /// Every T under the active scene's roots, inactive ones included.
  template <class T>
  static std::vector<T*> FindAllObjectsOfType() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return {};
    return e->scenes().active().template FindComponents<T>(true);
  }

  /// Android, or the desktop build that stands in for the editor.
  static bool IsAndroid();
  /// Screen narrower than it is tall.
  static bool IsPortrait();
  /// Whether the primary pointer (mouse button 0 or the first touch) is held down now.
  static bool HasTouchScreen();
  /// Where HasTouchScreen reads the pointer; the input layer installs it at start. Without one
  /// no pointer is held.
  static void SetPrimaryPointerHeldQuery(std::function<bool()> query);

  /// `st` wrapped in a rich-text colour tag of `hexaColor` ("FF0000").
  static std::string ColorRichText(const std::string& st, const std::string& hexaColor);
};

}  // namespace Tern_Library::Common
