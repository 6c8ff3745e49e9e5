#pragma once
// Small static helpers: time texts, node lookups, platform facts, rich text, widget shortcuts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventTrigger.h"

namespace engine {
class Canvas;
class Image;
class Label;
class RectTransform;
}  // namespace engine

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
  /// Whether the primary pointer (the mouse's left button or a touch) is held down now.
  static bool HasTouchScreen();

  /// `st` wrapped in a rich-text colour tag of `hexaColor` ("FF0000").
  static std::string ColorRichText(const std::string& st, const std::string& hexaColor);

  /// Sets the colour's alpha, keeping the colour.
  static void ChangeAlpha(engine::Image& image, float a);
  static void ChangeAlpha(engine::Label& text, float a);
  /// The outermost canvas on the component's node or above it, or null.
  static engine::Canvas* GetTopmostCanvas(const engine::Component& component);
  /// The nearest canvas on the component's node or above it, or null.
  static engine::Canvas* GetNearestCanvas(const engine::Component& component);
  /// Changes the pivot and moves the rectangle so that it stays where it was on screen.
  static void SetPivot(engine::RectTransform& rectTransform, engine::Vec2 pivot);

  /// Adds `callback` to the trigger's entry for `eventType`, appending the entry when missing;
  /// with an `owner` the listener goes when the owner does. Returns the id to remove it by (ids
  /// are unique within one event type).
  static int AddEventTriggerListener(engine::EventTrigger& trigger, engine::EventTriggerType eventType,
                                     std::function<void(engine::PointerEventData&)> callback,
                                     const engine::Object* owner = nullptr);
  /// Removes the listener `listenerId` from the entries of `eventType`; false when it was not there.
  static bool RemoveEventTriggerListener(engine::EventTrigger& trigger, engine::EventTriggerType eventType,
                                         int listenerId);
  /// Removes every entry of `eventType` with its listeners.
  static void RemoveAllEventTriggerListener(engine::EventTrigger& trigger, engine::EventTriggerType eventType);
};

}  // namespace Tern_Library::Common
