#pragma once
// Shared formatting and presentation helpers. Number texts follow the en-US culture the game
// fixes at boot: a point as decimal separator, no grouping unless a format asks for it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "src/core/CurrentEngine.h"

namespace engine {
class Component;
class SceneNode;
}  // namespace engine

namespace Game::Scripts {

class CommonHelper {
 public:
  /// "$" and the amount with exactly two decimals: 40 -> "$40.00", 3.456 -> "$3.46". The float is
  /// taken at the seven significant digits it holds, then rounded half away from zero.
  static std::string ConvertMoney(float money);
  /// number x 10^decimalPlaces rounded to the nearest integer, halves to the even neighbour,
  /// divided back. The product is a float, as it is where prices are computed: 12.345 gives
  /// 12.34 because 12.345f x 100 is exactly 1234.5. Non-finite results give `number` back.
  static float RoundToNearest(float number, int decimalPlaces);
  /// "mm:ss" of whole minutes and seconds: 90 -> "01:30". Negative times show "00:00".
  static std::string FormatMinutesSeconds(float currentTime);
  /// Red (0) through yellow (0.5) to green (1).
  static engine::Colour ColorByValue(float value);
  /// The colour of an HTML colour text ("#00C600", "#RGB", "#RRGGBBAA" or a basic colour name);
  /// opaque black when it does not parse.
  static engine::Colour HexToColor(std::string_view hex);
  /// "#RRGGBBAA".
  static std::string ColorToHex(const engine::Colour& color);

  /// Scales `obj` from 0.5 to 1 in 0.3 s with an overshoot, on real time so it also plays while
  /// game time is stopped.
  static engine::TweenHandle ShowPopup(engine::SceneNode& obj);
  /// Activates or deactivates a node, or a component's node; nothing for null.
  static void ActiveObject(engine::SceneNode* obj, bool status);
  static void ActiveObject(engine::Component* obj, bool status);
  template <class T>
  static void ActiveObject(const engine::Ref<T>& obj, bool status) {
    ActiveObject(obj.get(), status);
  }
  template <class T>
  static void ShowObject(T&& obj) {
    ActiveObject(obj, true);
  }
  template <class T>
  static void HideObject(T&& obj) {
    ActiveObject(obj, false);
  }
  static void SetLocalPosZero(engine::SceneNode& trans);
  /// Animates the local position to (0, 0, 0) in `duration` seconds of game time.
  static engine::TweenHandle MoveLocalToZero(engine::SceneNode& obj, float duration);
  /// A uniformly chosen element, drawn from the game's random service; null for an empty list.
  template <class T>
  static const T* RandomToList(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(CurrentEngine().random().Range(0, static_cast<int>(list.size())))];
  }
};

}  // namespace Game::Scripts
