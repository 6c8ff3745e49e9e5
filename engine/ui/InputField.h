#pragma once
// A one-line text input. A tap focuses it; typed text and editing keys come through the input
// service while it has focus; Enter, a tap elsewhere or deactivation end the edit and Escape
// restores the text it had when focused. Text is checked against the content type and the
// character limit whether typed or set by code, and shown on its label without rich-text tags.
#include <string>
#include <string_view>

#include "engine/core/ListenerList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class InputContentType {
  Standard,       // any printable character
  IntegerNumber,  // digits, with a minus sign in front
  DecimalNumber,  // digits and one decimal point, with a minus sign in front
};

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  /// Shows the text.
  Ref<Label> textComponent;
  /// Shown while the text is empty.
  Ref<Graphic> placeholder;
  bool readOnly = false;
  ListenerList<const std::string&> onValueChanged;
  ListenerList<const std::string&> onEndEdit;

  template <class V>
  void VisitFields(V& v) {
    VisitSelectableFields(v);
    v("text", text_);
    v("characterLimit", characterLimit_);
    v("contentType", contentType_);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("readOnly", readOnly);
  }

  const std::string& text() const { return text_; }
  /// Sets the text, dropping characters the content type refuses and cutting at the limit;
  /// listeners hear when it changed.
  void SetText(std::string_view text) { Assign(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Assign(text, false); }
  /// Characters allowed, 0 for no limit; the text is cut to a new limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  InputContentType contentType() const { return contentType_; }
  void SetContentType(InputContentType type);

  bool isFocused() const { return focused_; }
  /// The caret, in characters from the start.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  /// Takes the keyboard, as a tap does.
  void ActivateInputField();
  /// Gives the keyboard up, ending the edit.
  void DeactivateInputField();

  void Awake() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnKeyInput(Key key) override;

 private:
  void Assign(std::string_view text, bool notify);
  /// Inserts at the caret what the content type and limit accept; true when anything changed.
  bool Insert(std::u32string& text, size_t& caret, std::u32string_view typed) const;
  bool Accepts(const std::u32string& text, size_t caret, char32_t c) const;
  void Changed(const std::u32string& text, bool notify);
  void ShowText();

  std::string text_;
  int characterLimit_ = 0;
  InputContentType contentType_ = InputContentType::Standard;
  bool focused_ = false;
  int caret_ = 0;
  std::string original_;
};

}  // namespace engine
