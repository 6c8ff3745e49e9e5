/*
 * Fills the parts of a native ad panel. Each Setup takes what the ad offers, falls back to the
 * manager's default, and in most parts registers its node's path as the view for that piece of the
 * ad. Where a part overrides SetDefaultWhenDestroy here, it puts the default back so that the
 * destroyed ad's content does not stay on the panel.
 */
#include "src/tern_library/ads/native/NativeUIElements.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneNode.h"
#include "engine/ui/Image.h"
#include "sdk/ads/AdmobNativeAd.h"
#include "src/tern_library/ads/native/NativeUIManager.h"

namespace Tern_Library::NET::Native_custom {

namespace {
using Part = sdk::AdmobNativeAd::Part;

// Returns a reference to one of its arguments. When a caller passes a temporary, the result must
// be used within the same statement, as the SetText calls here do.
const std::string& Or(const std::string& value, const std::string& fallback) {
  return value.empty() ? fallback : value;
}

void SetSprite(engine::SceneNode& node, const std::string& sprite) {
  if (auto* image = node.GetComponent<engine::Image>()) image->sprite = sprite;
}
}  // namespace

void NativeUIHeadLine::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  SetText(Or(ad.GetHeadlineText(), manager.defaultAdHeadLine));
  ad.RegisterView(Part::Headline, node().path());
}

void NativeUIBody::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  SetText(Or(ad.GetBodyText(), manager.defaultAdBody));
  ad.RegisterView(Part::Body, node().path());
}

void NativeUIBody::SetDefaultWhenDestroy(NativeUIManager& manager) {
  SetText(manager.defaultAdBody);
}

void NativeUIActionToCall::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  const std::string text = ad.GetCallToActionText();
  SetText(Or(text, manager.defaultButtonText));
  // Only a text that came from the ad is registered; a button showing the default text is not
  // offered as the ad's call to action.
  if (!text.empty()) ad.RegisterView(Part::CallToAction, node().path());
}

void NativeUIAdvertiser::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  SetText(Or(ad.GetAdvertiserText(), manager.defaultAdvertiserText));
  ad.RegisterView(Part::Advertiser, node().path());
}

void NativeUIPrice::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  SetText(Or(ad.GetPrice(), manager.defaultPrice));
  ad.RegisterView(Part::Price, node().path());
}

void NativeUIStore::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  SetText(Or(ad.GetStore(), manager.defaultStore));
  ad.RegisterView(Part::Store, node().path());
}

// Gives the fill of one star, counted from 0. A rating of 3.7 fills stars 0 to 2, gives star 3
// about 0.7 and leaves star 4 empty; at exactly 4, star 4 gets 0.
float NativeUIStar::StarFill(double rating, int index) {
  const int whole = static_cast<int>(std::floor(rating));
  if (index < whole) return 1;
  if (index == whole) return static_cast<float>(rating - whole);
  return 0;
}

void NativeUIStar::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  const double rating = ad.GetStarRating();
  // A rating under 0.5 is treated as none: 0.4 shows defaultStar, while 0.5 shows half a star.
  Show(rating < 0.5 ? manager.defaultStar : rating);
}

void NativeUIStar::Show(double rating) {
  // Uses at most five entries. A missing node or image is skipped but keeps its place, so the
  // other stars still get the right fill.
  for (size_t i = 0; i < stars.size() && i < 5; ++i)
    if (engine::SceneNode* star = stars[i].get())
      if (auto* image = star->GetComponent<engine::Image>())
        image->SetFillAmount(StarFill(rating, static_cast<int>(i)));
}

void NativeUIIcon::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  // The sandbox's ads carry no pictures; a real icon would be set here.
  const bool show = ad.HasIcon() || !manager.defaultIcon.empty();
  // The node is hidden when neither the ad nor the manager has an icon.
  node().SetActive(show);
  if (!ad.HasIcon() && show) SetSprite(node(), manager.defaultIcon);
  ad.RegisterView(Part::Icon, node().path());
}

void NativeUIIcon::SetDefaultWhenDestroy(NativeUIManager& manager) {
  if (!manager.defaultIcon.empty()) SetSprite(node(), manager.defaultIcon);
}

// Without a logo in the ad, the node is hidden and no view is registered.
void NativeUIAdChoice::Setup(sdk::AdmobNativeAd& ad, NativeUIManager&) {
  node().SetActive(ad.HasAdChoicesLogo());
  if (ad.HasAdChoicesLogo()) ad.RegisterView(Part::AdChoices, node().path());
}

void NativeUIImages::Setup(sdk::AdmobNativeAd& ad, NativeUIManager& manager) {
  // Unlike the icon, this node is never hidden: with no picture from the ad and no default, it
  // keeps its present sprite.
  if (!ad.HasImage() && !manager.defaultImage.empty()) SetSprite(node(), manager.defaultImage);
  ad.RegisterView(Part::Image, node().path());
}

void NativeUIImages::SetDefaultWhenDestroy(NativeUIManager& manager) {
  if (!manager.defaultImage.empty()) SetSprite(node(), manager.defaultImage);
}

}  // namespace Tern_Library::NET::Native_custom
