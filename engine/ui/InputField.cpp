/*
 * Edits a line of text kept as UTF-8, decoding it to code points for each edit so that the caret
 * and the limit count characters, not bytes. Typed text and text set by code both pass through
 * Insert and Accepts, and then Changed stores the result, refreshes the label and placeholder and
 * tells listeners. Focus is asked for through the UiEventSystem's selection, while OnSelect and
 * OnDeselect open and close the edit itself.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/Utf8.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
// Refuses the control ranges, including newline and tab, which keeps pasted text on one line.
bool IsPrintable(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

}  // namespace

// Judges one character against the text as it stands, with the caret no further than its end.
// Numbers may be unfinished while being typed, so a lone minus sign or point is accepted.
bool InputField::Accepts(const std::u32string& text, size_t caret, char32_t c) const {
  if (!IsPrintable(c)) return false;
  if (contentType_ == InputContentType::Standard) return true;
  const bool minusInFront = !text.empty() && text[0] == U'-';
  // Nothing may go in front of the minus sign.
  if (caret == 0 && minusInFront) return false;
  if (IsDigit(c)) return true;
  if (c == U'-') return caret == 0;
  if (c == U'.' && contentType_ == InputContentType::DecimalNumber) return text.find(U'.') == std::u32string::npos;
  return false;
}

// Each character is checked against the text built so far. Refused ones are skipped, while
// reaching the limit stops the loop: "1a234" into an empty integer field with limit 3 gives "123".
bool InputField::Insert(std::u32string& text, size_t& caret, std::u32string_view typed) const {
  bool changed = false;
  for (char32_t c : typed) {
    if (characterLimit_ > 0 && text.size() >= static_cast<size_t>(characterLimit_)) break;
    if (!Accepts(text, caret, c)) continue;
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(caret), c);
    ++caret;
    changed = true;
  }
  return changed;
}

void InputField::Changed(const std::u32string& text, bool notify) {
  std::string encoded = EncodeUtf8(text);
  // Equal text returns before the label is refreshed or listeners hear of it.
  if (encoded == text_) return;
  text_ = std::move(encoded);
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

// Rebuilds the text from empty, so the rules apply to every character again. The caret is only
// pulled back when the text became shorter, and this happens before listeners run.
void InputField::Assign(std::string_view value, bool notify) {
  std::u32string text;
  size_t caret = 0;
  Insert(text, caret, DecodeUtf8(value));
  caret_ = std::min(caret_, static_cast<int>(text.size()));
  Changed(text, notify);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  Assign(std::string(text_), true);
}

void InputField::SetContentType(InputContentType type) {
  contentType_ = type;
  // Filters the present text by the new type: "1.5" becomes "15" when switched to whole numbers.
  Assign(std::string(text_), true);
}

void InputField::SetCaretPosition(int position) {
  const int length = static_cast<int>(DecodeUtf8(text_).size());
  caret_ = std::clamp(position, 0, length);
}

void InputField::ShowText() {
  if (Label* label = textComponent.get()) {
    // Typed text is shown as typed: tags in it must not turn into styles.
    label->richText = false;
    label->text = text_;
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Awake() {
  Selectable::Awake();
  characterLimit_ = std::max(characterLimit_, 0);
  // Designer text goes through the same checks as typed text.
  const std::string designed = text_;
  text_.clear();
  Assign(designed, false);
  // Needed for an empty text, where Changed finds no difference and returns without setting up the
  // label and placeholder.
  ShowText();
}

void InputField::OnDisable() {
  if (focused_) DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  engine().RequireService<UiEventSystem>().SetSelected(&node());
}

// Clears the selection only if this field holds it. Otherwise the edit is closed directly, so
// onEndEdit still fires when the service is gone or the selection has moved on.
void InputField::DeactivateInputField() {
  auto* ui = engine().Service<UiEventSystem>();
  if (ui && ui->selected() == &node())
    ui->SetSelected(nullptr);
  else if (focused_)
    OnDeselect();
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  // A repeated select must not overwrite original_ in the middle of an edit, or Escape would
  // restore the wrong text.
  if (focused_) return;
  focused_ = true;
  original_ = text_;
  caret_ = static_cast<int>(DecodeUtf8(text_).size());
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  if (!focused_) return;
  // Cleared before the listeners run, so a second OnDeselect returns early and the edit ends once.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused_ || readOnly || !IsInteractable()) return;
  std::u32string text = DecodeUtf8(text_);
  // A negative caret is raised to 0 before the cast, which would otherwise turn it into a huge
  // number.
  size_t caret = std::min(static_cast<size_t>(std::max(caret_, 0)), text.size());
  if (!Insert(text, caret, DecodeUtf8(utf8))) return;
  // Stored before Changed, so listeners see the caret that belongs to the new text.
  caret_ = static_cast<int>(caret);
  Changed(text, true);
}

void InputField::OnKeyInput(Key key) {
  if (!focused_) return;
  std::u32string text = DecodeUtf8(text_);
  size_t caret = std::min(static_cast<size_t>(std::max(caret_, 0)), text.size());
  switch (key) {
    case Key::Backspace:
      if (readOnly || caret == 0) return;
      text.erase(caret - 1, 1);
      caret_ = static_cast<int>(caret - 1);
      Changed(text, true);
      return;
    case Key::Delete:
      if (readOnly || caret >= text.size()) return;
      text.erase(caret, 1);
      Changed(text, true);
      return;
    case Key::Left:
      caret_ = static_cast<int>(caret > 0 ? caret - 1 : 0);
      return;
    case Key::Right:
      caret_ = static_cast<int>(std::min(caret + 1, text.size()));
      return;
    case Key::Home:
      caret_ = 0;
      return;
    case Key::End:
      caret_ = static_cast<int>(text.size());
      return;
    case Key::Enter:
    case Key::KeypadEnter:
      DeactivateInputField();
      return;
    case Key::Escape: {
      // The text goes back through Assign, so the current type and limit apply to it. It is
      // restored before the edit ends, so onEndEdit reports the restored text.
      const std::string restore = original_;
      Assign(restore, true);
      DeactivateInputField();
      return;
    }
    default:
      return;
  }
}

}  // namespace engine
