/*
 * Builds the rating sheet as a tree of UI nodes: a canvas root holding the dim and a panel, with
 * the texts and buttons inside the panel. The star buttons only record and show a choice; "Submit"
 * and "Not now" both go through one shared closing function, which destroys the tree and then
 * reports the stars. The listeners outlive Open, so the chosen count and the closing function live
 * in shared pointers that they hold together.
 */
#include "sdk/review/ReviewSheet.h"

#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace sdk {

namespace {

const engine::Colour kPanel{0.97f, 0.97f, 0.95f, 1};
const engine::Colour kInk{0.12f, 0.12f, 0.14f, 1};
const engine::Colour kStarOff{0.82f, 0.82f, 0.80f, 1};
const engine::Colour kStarOn{1.0f, 0.76f, 0.15f, 1};
const engine::Colour kAccent{0.16f, 0.45f, 0.85f, 1};

// Gives a new node its RectTransform. Anchors and pivot keep their defaults, so positions here are
// offsets within the parent.
engine::RectTransform* Place(engine::SceneNode& node, engine::Vec2 position, engine::Vec2 size) {
  auto* rt = node.AddComponent<engine::RectTransform>();
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

engine::Label* Text(engine::Scene& scene, engine::SceneNode& parent, const std::string& name, const std::string& text,
                    engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Colour colour) {
  engine::SceneNode* node = scene.CreateNode(name, &parent);
  Place(*node, position, size);
  auto* label = node->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = fontSize;
  label->colour = colour;
  label->alignment = engine::TextAnchor::MiddleCenter;
  // Labels let the pointer through; otherwise a caption would take the tap meant for the button
  // under it.
  label->raycastTarget = false;
  return label;
}

// The fill Image sits on the same node as the Button, which is where the star listeners look for
// it when they recolour.
engine::Button* MakeButton(engine::Scene& scene, engine::SceneNode& parent, const std::string& name,
                           const std::string& caption, engine::Vec2 position, engine::Vec2 size, engine::Colour fill,
                           engine::Colour ink) {
  engine::SceneNode* node = scene.CreateNode(name, &parent);
  Place(*node, position, size);
  auto* image = node->AddComponent<engine::Image>();
  image->colour = fill;
  image->cornerRadius = 12;
  auto* button = node->AddComponent<engine::Button>();
  // The caption is a child as large as the button at offset zero, so its centred text lands in the
  // button's middle.
  Text(scene, *node, "Caption", caption, {0, 0}, size, 34, ink);
  return button;
}

}  // namespace

engine::SceneNode* ReviewSheet::Open(engine::Engine& engine, std::function<void(int stars)> closed) {
  engine::Scene& scene = engine.scenes().active();
  engine::SceneNode* root = scene.CreateNode("SandboxReviewSheet");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  // The dim takes every pointer, so the game below cannot be played through the sheet.
  engine::SceneNode* dim = scene.CreateNode("Dim", root);
  dim->AddComponent<engine::RectTransform>()->Stretch();
  dim->AddComponent<engine::Image>()->colour = engine::Colour(0, 0, 0, 0.6f);

  engine::SceneNode* panel = scene.CreateNode("Panel", root);
  Place(*panel, {0, 0}, {760, 470});
  auto* panelImage = panel->AddComponent<engine::Image>();
  panelImage->colour = kPanel;
  panelImage->cornerRadius = 24;
  Text(scene, *panel, "Service", "TEST REVIEW SERVICE (sandbox): nothing is sent to a store", {0, 190}, {720, 40}, 24,
       kAccent);
  Text(scene, *panel, "Title", "Enjoying Grocer?", {0, 130}, {720, 60}, 46, kInk);
  Text(scene, *panel, "Prompt", "Tap a star to rate it.", {0, 75}, {720, 40}, 30, kInk);

  // Stays 0 until a star is tapped, so "Submit" without a choice reports 0, the same as "Not now".
  auto stars = std::make_shared<int>(0);
  std::vector<engine::Button*> starButtons;
  for (int i = 1; i <= 5; ++i) {
    // Centres the row on star 3: star 1 lies at x = -220, star 3 at 0 and star 5 at 220. At 90
    // wide and 110 apart, the stars leave gaps of 20.
    starButtons.push_back(MakeButton(scene, *panel, "Star" + std::to_string(i), std::to_string(i),
                                     {static_cast<float>((i - 3) * 110), -15}, {90, 90}, kStarOff, kInk));
  }
  engine::Ref<engine::SceneNode> sheet(root);
  // Shared by both closing buttons. It does nothing once the sheet is gone, and clearing `closed`
  // after the call keeps a second press from reporting twice.
  auto finish = std::make_shared<std::function<void(int)>>([sheet, closed = std::move(closed)](int chosen) mutable {
    engine::SceneNode* node = sheet.get();
    if (!node) return;
    // The node is asked for its scene at closing time, because DontDestroyOnLoad below takes it
    // out of the scene it was created in.
    node->scene().Destroy(node);
    if (closed) closed(chosen);
    closed = nullptr;
  });
  for (int i = 1; i <= 5; ++i) {
    // The vector is captured by value, since the local one is gone when a tap arrives. Tapping
    // star 3 stores 3, lights indices 0 to 2 and greys 3 and 4, so a later, lower choice also
    // takes stars back.
    starButtons[static_cast<size_t>(i - 1)]->onClick.AddListener(
        [stars, starButtons, i] {
          *stars = i;
          for (int k = 0; k < 5; ++k)
            starButtons[static_cast<size_t>(k)]->GetComponent<engine::Image>()->colour = k < i ? kStarOn : kStarOff;
        },
        root);
  }
  MakeButton(scene, *panel, "NotNow", "Not now", {-150, -160}, {260, 80}, kStarOff, kInk)
      ->onClick.AddListener([finish] { (*finish)(0); }, root);
  MakeButton(scene, *panel, "Submit", "Submit", {150, -160}, {260, 80}, kAccent, kPanel)
      ->onClick.AddListener([finish, stars] { (*finish)(*stars); }, root);
  // Keeps the sheet through a scene load; otherwise it would vanish with the old scene and
  // `closed` would never run.
  engine.scenes().DontDestroyOnLoad(*root);
  return root;
}

// The buttons are direct children of the panel, so "Submit" is looked up as "Panel/Submit". An
// unknown name, or a node without a Button such as "Title", gives null.
engine::Button* ReviewSheet::FindButton(engine::SceneNode& sheet, const char* name) {
  engine::SceneNode* node = sheet.Find(std::string("Panel/") + name);
  return node ? node->GetComponent<engine::Button>() : nullptr;
}

}  // namespace sdk
