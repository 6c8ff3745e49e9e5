/*
 * Draws test ads as scene nodes and reports how a full-screen ad ended through its callbacks.
 * ShowFullscreen builds the panel and fills showing_; Update counts the time down, redraws and
 * calls Close once the delay after the end has passed, while the close button can call it sooner.
 * A set showing_ marks an ad as running, and it is emptied before the closed callback goes out.
 * Banners take another path: each Update compares the sandbox's board with strips_ and creates,
 * lays out or destroys strips to match.
 */
#include "sdk/ads/TestAdPresenter.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/AdSandbox.h"

namespace sdk {

namespace {

engine::Ref<TestAdPresenter> current;

// A strip's size in canvas units (the canvas is 1920 x 1080): a phone banner in landscape is a
// centred strip of half the width, and a collapsible banner opens taller until it is collapsed.
constexpr float kStripWidth = 960;
constexpr float kStripHeight = 72;
constexpr float kOpenCollapsibleHeight = 300;

// A missing node or a node without a Label is skipped, so a template may leave out any of these
// texts.
void SetText(engine::SceneNode& root, const char* path, const std::string& text) {
  if (engine::SceneNode* node = root.Find(path))
    if (auto* label = node->GetComponent<engine::Label>()) label->text = text;
}

std::string TitleOf(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "Rewarded video";
    case AdFormat::AppOpen:
      return "App-open ad";
    default:
      return "Interstitial";
  }
}

}  // namespace

TestAdPresenter* TestAdPresenter::Require(engine::Engine& engine) {
  // The remembered presenter is reused only for the engine it belongs to; a call with another
  // engine builds a new one and replaces it in `current`.
  if (TestAdPresenter* p = current.get(); p && &p->engine() == &engine) return p;
  engine::SceneNode* node = engine.scenes().persistent().CreateNode("TestAds");
  auto* canvas = node->AddComponent<engine::Canvas>();
  canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1920, 1080};
  canvas->sortingOrder = kSortingOrder;
  node->AddComponent<engine::RectTransform>();
  auto* presenter = node->AddComponent<TestAdPresenter>();
  current = presenter;
  return presenter;
}

void TestAdPresenter::OnDestroy() {
  // An ad on screen when the presenter goes still ends, unwatched, so its SDK is not left
  // waiting for a close that never comes.
  if (showing_) {
    // The callback is moved out first because reset() destroys the Showing that holds it.
    auto closed = std::move(showing_->callbacks.closed);
    showing_.reset();
    if (closed) closed(false);
  }
}

void TestAdPresenter::ShowFullscreen(const FullscreenAdDetails& details, FullscreenCallbacks callbacks) {
  if (showing_) Close();  // the sandbox shows one at a time; this only guards a misuse
  engine::SceneNode* panel = engine::SceneBuilder::Instantiate(engine(), scene(), kFullscreenTemplate, &node());
  if (!panel) {
    engine::LogError("ads sandbox: the template \"{}\" is missing; the ad ends unwatched", kFullscreenTemplate);
    // The caller still gets its closed call, with false, so it does not wait for an ad that never
    // appeared.
    if (callbacks.closed) callbacks.closed(false);
    return;
  }
  panel_ = panel;
  // The countdown starts at the ad's full length, with no time counted after the end and the ad
  // not yet watched.
  showing_ = Showing{details, std::move(callbacks), details.seconds, 0, false};
  engine::Ref<TestAdPresenter> self(this);
  if (engine::SceneNode* close = panel->Find("BtnClose"))
    if (auto* button = close->GetComponent<engine::Button>())
      button->onClick.AddListener(
          [self] {
            // The listener holds a Ref and tests it on each click instead of relying on a raw
            // pointer to the presenter.
            if (auto* p = self.get()) p->Close();
          },
          this);
  if (engine::SceneNode* more = panel->Find("BtnLearnMore"))
    if (auto* button = more->GetComponent<engine::Button>())
      button->onClick.AddListener(
          [self] {
            // A click is only reported: the ad stays open and its countdown goes on.
            if (auto* p = self.get(); p && p->showing_ && p->showing_->callbacks.clicked)
              p->showing_->callbacks.clicked();
          },
          this);
  SetText(*panel, "Title", TitleOf(details.format));
  SetText(
      *panel, "Details",
      fmt::format("{} | {} | unit {} | eCPM ${:.2f}", details.service, details.network, details.unitId, details.ecpm));
  if (engine::SceneNode* reward = panel->Find("Reward")) reward->SetActive(details.format == AdFormat::Rewarded);
  Redraw();
}

void TestAdPresenter::Redraw() {
  engine::SceneNode* panel = panel_.get();
  if (!panel || !showing_) return;
  const bool rewarded = showing_->details.format == AdFormat::Rewarded;
  // Rounding up keeps the text from reaching 0 while time is left: 4.2 s remaining shows 5, and
  // 0.1 s shows 1.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, showing_->remaining)));
  if (!showing_->watched)
    SetText(*panel, "Countdown", fmt::format("{} {} s", rewarded ? "Reward in" : "Ad ends in", left));
  else
    SetText(*panel, "Countdown", rewarded ? "Reward earned" : "Ad finished");
  SetText(*panel, "Reward",
          showing_->watched ? "You earned the reward: it is granted when the ad closes."
                            : "Watch to the end to earn the reward. Closing now gives nothing.");
  SetText(*panel, "BtnClose/Text", rewarded && !showing_->watched ? "Close (no reward)" : "Close");
  if (engine::SceneNode* fill = panel->Find("Progress/Fill"))
    if (auto* image = fill->GetComponent<engine::Image>()) {
      const float total = showing_->details.seconds;
      // The bar shows the share already played: with 6 s left of 15 it is 1 - 6/15 = 0.6. An ad of
      // zero length counts as full, which also avoids dividing by zero.
      image->SetFillAmount(total > 0 ? 1 - std::max(0.0f, showing_->remaining) / total : 1);
    }
}

void TestAdPresenter::Close() {
  if (!showing_) return;
  // The state is moved out and cleared before the callback runs last, so a callback that starts
  // another ad finds none showing, and its new panel is not the one destroyed here. A second Close
  // returns at the check above.
  Showing ended = std::move(*showing_);
  showing_.reset();
  if (engine::SceneNode* panel = panel_.get()) scene().Destroy(panel);
  panel_.reset();
  if (ended.callbacks.closed) ended.callbacks.closed(ended.watched);
}

void TestAdPresenter::Update() {
  if (showing_) {
    const float dt = time().unscaledDeltaTime();
    if (!showing_->watched) {
      showing_->remaining -= dt;
      // Time after the end is counted from the next frame on. With 5 s of ad and a 2 s delay the
      // panel closes after about 7 s; with no delay it closes in this same frame.
      if (showing_->remaining <= 0) showing_->watched = true;
    } else {
      showing_->afterEnd += dt;
    }
    Redraw();
    if (showing_->watched && showing_->afterEnd >= showing_->details.closeDelaySeconds) Close();
  }
  SyncBanners();
}

engine::SceneNode* TestAdPresenter::bannerStrip(uint64_t bannerId) const {
  auto it = strips_.find(bannerId);
  return it == strips_.end() ? nullptr : it->second.node.get();
}

void TestAdPresenter::SyncBanners() {
  AdSandbox* sandbox = engine().Service<AdSandbox>();
  // Without a sandbox service the wanted set is empty, so the loop below removes every strip.
  const auto wanted = sandbox ? sandbox->banners().Snapshot() : std::map<uint64_t, BannerDetails>{};
  for (auto it = strips_.begin(); it != strips_.end();) {
    if (!wanted.count(it->first)) {
      if (engine::SceneNode* n = it->second.node.get()) scene().Destroy(n);
      // erase returns the following iterator, so the loop advances by hand only when it keeps a
      // strip.
      it = strips_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [id, details] : wanted) {
    Strip& strip = strips_[id];
    if (!strip.node) {
      engine::SceneNode* n = engine::SceneBuilder::Instantiate(engine(), scene(), kBannerTemplate, &node());
      // The entry stays in strips_ with no node, so the next frame tries the template again.
      if (!n) continue;
      strip.node = n;
      strip.generation = details.generation;
      if (engine::SceneNode* collapse = n->Find("BtnCollapse"))
        if (auto* button = collapse->GetComponent<engine::Button>()) {
          engine::Ref<TestAdPresenter> self(this);
          button->onClick.AddListener(
              [self, bannerId = id] {
                TestAdPresenter* p = self.get();
                if (!p) return;
                // The strip is looked up by id at click time, since its entry may have been erased
                // by then. Only the flag changes here; the next SyncBanners lays the strip out at
                // its lower height.
                auto found = p->strips_.find(bannerId);
                if (found != p->strips_.end()) found->second.collapsed = true;
              },
              this);
        }
    }
    if (strip.generation != details.generation) {  // a refreshed banner opens again
      strip.generation = details.generation;
      strip.collapsed = false;
    }
    LayOutStrip(strip, details);
  }
  // Strips sit below a full-screen ad.
  if (engine::SceneNode* panel = panel_.get()) panel->SetAsLastSibling();
}

void TestAdPresenter::LayOutStrip(Strip& strip, const BannerDetails& details) {
  engine::SceneNode* n = strip.node.get();
  if (!n) return;
  const bool open = details.collapsible && !strip.collapsed;
  if (auto* rect = n->GetComponent<engine::RectTransform>()) {
    // Anchor and pivot share the same y, so the strip touches its screen edge and grows inward: 1
    // pins its top to the top edge, 0 its bottom to the bottom edge. An open collapsible strip is
    // 300 units tall, any other 72.
    const float y = details.position == AdPosition::Top ? 1.0f : 0.0f;
    rect->anchorMin = {0.5f, y};
    rect->anchorMax = {0.5f, y};
    rect->pivot = {0.5f, y};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {kStripWidth, open ? kOpenCollapsibleHeight : kStripHeight};
  }
  if (engine::SceneNode* collapse = n->Find("BtnCollapse")) collapse->SetActive(open);
  SetText(*n, "Text",
          fmt::format("TEST AD | {} banner | {} | {}",
                      open                  ? "collapsible"
                      : details.collapsible ? "collapsed"
                                            : "sandbox",
                      details.service, details.network));
}

}  // namespace sdk
