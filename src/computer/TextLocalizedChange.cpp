/*
 * Keeps a label in step with a localisation key and its arguments. Each setter stores its values
 * and calls Refresh, which looks the text up again. While enabled, the component also holds a
 * subscription that refreshes it when the localisation changes.
 */
#include "src/computer/TextLocalizedChange.h"

#include "engine/locale/Localization.h"
#include "engine/ui/Label.h"

namespace Game::Scripts::MainUI {

engine::Label* TextLocalizedChange::label() {
  // Looked up on first use and then kept, so the setters also work before Awake has run.
  if (!changeTxt) changeTxt = GetComponent<engine::Label>();
  return changeTxt.get();
}

void TextLocalizedChange::OnChangeKey(const std::string& key) {
  if (key == currentKey) return;
  currentKey = key;
  Refresh();
}

void TextLocalizedChange::OnChangeKey(const std::string& key, const std::string& argument) {
  if (key == currentKey && argument == arguments) return;
  currentKey = key;
  arguments = argument;
  Refresh();
}

void TextLocalizedChange::OnChangeArguments(const std::string& argument) {
  arguments = argument;
  Refresh();
}

void TextLocalizedChange::OnChangeArguments(const std::string& argument, const std::string& argument1) {
  arguments = argument;
  arguments1 = argument1;
  Refresh();
}

void TextLocalizedChange::Refresh() {
  engine::Label* target = label();
  // With no key yet, the label keeps the text it already has.
  if (!target || currentKey.empty()) return;
  // Both arguments are always passed, so a key that takes fewer ignores the rest and one that
  // takes more never reports a missing argument.
  target->text = engine().RequireService<engine::Localization>().Format(currentKey, arguments, arguments1);
}

void TextLocalizedChange::Awake() {
  label();
}

void TextLocalizedChange::OnEnable() {
  engine::Ref<TextLocalizedChange> self(this);
  subscription_ = engine().RequireService<engine::Localization>().Subscribe([self] {
    if (auto* t = self.get()) t->Refresh();
  });
  // Changes made while disabled were not announced to this component, so the text is resolved
  // again on every enable.
  Refresh();
}

void TextLocalizedChange::OnDisable() {
  if (subscription_) engine().RequireService<engine::Localization>().Unsubscribe(subscription_);
  // Zero stands for no subscription, so a repeated disable does not unsubscribe twice.
  subscription_ = 0;
}

}  // namespace Game::Scripts::MainUI
