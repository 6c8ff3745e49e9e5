#pragma once
// The sandbox's test-ad screen: a canvas "TestAds" in the persistent scene, above every other
// canvas. A full-screen ad is the panel "TestAdFullscreen" (assets/templates/ads), labelled as a
// test ad, with its countdown, a progress bar, a call-to-action button and a close button; it
// counts real time, so it plays while the game clock stands still, and it closes by itself a
// little after its countdown ends. Closed before the end, an ad is not watched, and a rewarded
// ad pays nothing. Banners on the sandbox's board are "TestAdBanner" strips at the top or bottom
// of the screen; a collapsible one opens tall and collapses to a strip.
#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "sdk/ads/AdPresenter.h"

namespace engine {
class Engine;
class SceneNode;
}  // namespace engine

namespace sdk {

class TestAdPresenter final : public engine::Component, public AdPresenter {
 public:
  static constexpr const char* kFullscreenTemplate = "TestAdFullscreen";
  static constexpr const char* kBannerTemplate = "TestAdBanner";
  static constexpr int kSortingOrder = 1000;

  /// The engine's presenter, created on first use.
  static TestAdPresenter* Require(engine::Engine& engine);

  void ShowFullscreen(const FullscreenAdDetails& details, FullscreenCallbacks callbacks) override;
  /// The full-screen panel on screen, or null.
  engine::SceneNode* fullscreenPanel() const { return panel_.get(); }
  /// The strip shown for a banner of the board, or null.
  engine::SceneNode* bannerStrip(uint64_t bannerId) const;

  void Update() override;
  void OnDestroy() override;

 private:
  struct Showing {
    FullscreenAdDetails details;
    FullscreenCallbacks callbacks;
    float remaining = 0;
    float afterEnd = 0;
    bool watched = false;
  };
  struct Strip {
    engine::Ref<engine::SceneNode> node;
    uint64_t generation = 0;
    bool collapsed = false;
  };

  void Close();
  void Redraw();
  void SyncBanners();
  void LayOutStrip(Strip& strip, const BannerDetails& details);

  engine::Ref<engine::SceneNode> panel_;
  std::optional<Showing> showing_;
  std::map<uint64_t, Strip> strips_;
};

}  // namespace sdk
