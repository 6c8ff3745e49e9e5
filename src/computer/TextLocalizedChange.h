#pragma once
// One localised text on screen: a key with up to two arguments, written into its label and
// rewritten whenever the language or the tables change while it is shown.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts::MainUI {

class TextLocalizedChange : public engine::Component {
 public:
  /// The label written; the label on the same node when left empty.
  engine::Ref<engine::Label> changeTxt;
  /// The key last set; designers set the starting key here.
  std::string currentKey;
  std::string arguments;
  std::string arguments1;

  void OnChangeKey(const std::string& key);
  /// Nothing when both key and argument are unchanged.
  void OnChangeKey(const std::string& key, const std::string& argument);
  void OnChangeArguments(const std::string& argument);
  void OnChangeArguments(const std::string& argument, const std::string& argument1);
  /// Writes the resolved text into the label (also while hidden, so it shows right at once).
  void Refresh();
  /// The label written, or null.
  engine::Label* label();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    v("changeTxt", changeTxt);
    v("currentKey", currentKey);
    v("arguments", arguments);
    v("arguments1", arguments1);
  }

 private:
  int subscription_ = 0;
};

}  // namespace Game::Scripts::MainUI
