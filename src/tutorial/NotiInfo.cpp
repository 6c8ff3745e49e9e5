/*
 * Stores the keys instead of finished texts, so that both labels can be rebuilt at will: setting a
 * text and a change of language both end in Redraw.
 */
#include "src/tutorial/NotiInfo.h"

#include "engine/app/Engine.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Label.h"

namespace Game::Scripts {

void NotiInfo::SetTextInfo(const std::string& title, const std::string& des, bool anim) {
  SetTextInfo(title, des, std::string(), anim);
}

void NotiInfo::SetTextInfo(const std::string& title, const std::string& desKey, const std::string& arguments, bool) {
  headerKey = title;
  descriptionKey = desKey;
  argument = arguments;
  Redraw();
  Show();
}

void NotiInfo::Show() {
  if (auto* box = main.get()) box->SetActive(true);
}

void NotiInfo::Hide() {
  if (auto* box = main.get()) box->SetActive(false);
}

bool NotiInfo::shown() const {
  const auto* box = main.get();
  return box && box->activeInHierarchy();
}

// An empty key blanks its label instead of being looked up, and a label that is not wired is
// skipped.
void NotiInfo::Redraw() {
  auto& texts = engine().RequireService<engine::Localization>();
  if (auto* header = textHeader.get()) header->text = headerKey.empty() ? std::string() : texts.Get(headerKey);
  if (auto* description = textDescription.get())
    description->text = descriptionKey.empty() ? std::string() : texts.Format(descriptionKey, argument);
}

void NotiInfo::Awake() {
  engine::Ref<NotiInfo> self(this);
  // The callback holds a Ref and checks it, since it must not rely on this object still being
  // there; OnDestroy ends the subscription.
  subscription_ = engine().RequireService<engine::Localization>().Subscribe([self] {
    if (NotiInfo* info = self.get()) info->Redraw();
  });
}

void NotiInfo::OnDestroy() {
  engine().RequireService<engine::Localization>().Unsubscribe(subscription_);
}

}  // namespace Game::Scripts
