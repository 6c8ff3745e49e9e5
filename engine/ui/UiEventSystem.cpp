/*
 * Routes pointers, keys and text to UI nodes and lays the canvases out each frame. Pointer events
 * hit-test the draw list from the front and go to the nearest node upwards with a matching
 * handler; keys and text go to the selected node, and keys may also fire shortcuts. A press that
 * hits UI opens an entry in pointers_, which its moves and release then follow, while the
 * unpressed mouse lives in hover_; the two hand the hovered nodes to each other. Handlers may
 * destroy nodes, so much of what must outlast a call is held in a Ref.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/ui/EventTrigger.h"

#include <algorithm>
#include <cmath>

#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// After the input service has routed this frame's events.
constexpr int kAfterInputOrder = 100;
constexpr int kLayoutOrder = 0;

// The components of `node` implementing H, active ones only unless asked.
template <class H>
std::vector<Ref<Component>> HandlersOn(SceneNode& node, bool requireActive = true) {
  std::vector<Ref<Component>> out;
  for (size_t i = 0; i < node.componentCount(); ++i) {
    Component* c = node.component(i);
    if (dynamic_cast<H*>(c) && (!requireActive || c->isActiveAndEnabled())) out.emplace_back(c);
  }
  return out;
}

// The nearest node from `node` upwards with an active H.
template <class H>
SceneNode* FindHandler(SceneNode* node) {
  for (SceneNode* n = node; n; n = n->parent())
    if (!HandlersOn<H>(*n).empty()) return n;
  return nullptr;
}

// Calls `f` on every active H of `node`; handlers destroyed by an earlier one are skipped.
template <class H, class F>
bool Execute(SceneNode* node, F&& f, bool requireActive = true) {
  if (!node) return false;
  // The list is fixed before the first call, so a handler added by another one waits for the next
  // event. Each entry is checked again just before its turn, since an earlier handler may have
  // disabled it.
  const auto handlers = HandlersOn<H>(*node, requireActive);
  for (const auto& h : handlers)
    if (Component* c = h.get(); c && (!requireActive || c->isActiveAndEnabled())) f(*dynamic_cast<H*>(c));
  return !handlers.empty();
}

// Runs `f` on the nearest node from `node` upwards that has an active H and returns that node, or
// null when there is none. The event stops there; ancestors further up do not hear it.
template <class H, class F>
SceneNode* ExecuteHierarchy(SceneNode* node, F&& f) {
  SceneNode* target = FindHandler<H>(node);
  if (target) Execute<H>(target, f);
  return target;
}

// The position of a node among everything drawn: scene, then sibling indices from the root.
void AppendHierarchyKey(const SceneNode& node, int sceneRank, std::vector<int>& out) {
  const size_t start = out.size();
  for (const SceneNode* n = &node; n; n = n->parent()) out.push_back(n->siblingIndex());
  out.push_back(sceneRank);
  // Indices were pushed from the node up to the root, with the scene last. A node at index 2 under
  // a root at index 1 in scene rank 0 gives 2, 1, 0, reversed to 0, 1, 2. Only the part from
  // `start` is turned, because `out` already holds other canvases' keys.
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

bool FrameContains(const RectFrame& frame, float scale, float screenHeight, Vec2 screenPoint) {
  // A frame squashed to nothing has no inverse and contains no point. Scaled by 1e-7 on both axes,
  // its determinant is about 1e-14, below the limit.
  if (std::abs(glm::determinant(frame.toCanvas)) < 1e-12f) return false;
  const Vec2 local = Vec2(glm::inverse(frame.toCanvas) * Vec3(ScreenToCanvas(screenPoint, scale, screenHeight), 1));
  return frame.local().Contains(local);
}

// Walks a canvas tree depth first, parents before children, and gathers its graphics into units
// that are sorted as wholes. Group, clip and unit are passed by value, so what a node changes
// reaches its own subtree but not its siblings.
struct Walk {
  float scale;
  float screenHeight;
  struct Unit {
    int order;
    std::vector<UiDrawItem> items;
  };
  // Reached by index, since a nested canvas appends to this vector during the walk and may move
  // its elements.
  std::vector<Unit> units;

  void Visit(SceneNode& node, const RectFrame& parent, UiGroupState group, bool clipped, UiRect clip, size_t unit,
             bool isRoot) {
    if (!node.activeInHierarchy()) return;
    RectFrame frame = parent;
    if (auto* canvas = node.GetComponent<Canvas>()) {
      if (!canvas->enabled()) return;  // a disabled canvas hides its tree
      if (isRoot) {
        frame = canvas->RootFrame();
      } else if (canvas->overrideSorting) {
        // The nested canvas's subtree collects in a unit of its own, yet still inherits the clip
        // and group state of its ancestors. A nested canvas without overrideSorting stays in the
        // enclosing unit.
        units.push_back({canvas->sortingOrder, {}});
        unit = units.size() - 1;
      }
    }
    // The root keeps the frame its canvas gave it. A node without a RectTransform passes its
    // parent's frame on unchanged.
    if (!isRoot)
      if (auto* rt = node.GetComponent<RectTransform>()) frame = rt->FrameIn(parent);
    // Merged before the graphics are gathered, so a group also governs the graphics on its own
    // node.
    for (auto* g : node.GetComponents<CanvasGroup>())
      if (g->enabled()) group = group.Then(*g);
    for (auto* graphic : node.GetComponents<Graphic>()) {
      if (!graphic->enabled()) continue;
      UiDrawItem item;
      item.graphic = graphic;
      item.frame = frame;
      item.scale = scale;
      const UiRect r = frame.local();
      // The corners run around the rectangle: for 0,0 to 10,4 they are (0,0), (0,4), (10,4),
      // (10,0).
      const Vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
      for (int i = 0; i < 4; ++i)
        item.corners[i] = CanvasToScreen(Vec2(frame.toCanvas * Vec3(local[i], 1)), scale, screenHeight);
      item.clipped = clipped;
      item.clip = clip;
      item.group = group;
      item.sortingOrder = units[unit].order;
      units[unit].items.push_back(item);
    }
    // Masks come after the node's own graphics, so a mask clips its children and not the graphic
    // beside it. The clip is the upright box around the mask's corners on screen: a square of side
    // 10 turned by 45 degrees clips to a box about 14.1 wide.
    for (auto* mask : node.GetComponents<RectMask2D>()) {
      if (!mask->enabled()) continue;
      const UiRect r = frame.local();
      const Vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
      UiRect bounds;
      for (int i = 0; i < 4; ++i) {
        const Vec2 p = CanvasToScreen(Vec2(frame.toCanvas * Vec3(local[i], 1)), scale, screenHeight);
        bounds.min = i == 0 ? p : glm::min(bounds.min, p);
        bounds.max = i == 0 ? p : glm::max(bounds.max, p);
      }
      // Nested masks narrow each other: 0 to 100 and then 50 to 150 leaves 50 to 100.
      clip = clipped ? clip.Intersect(bounds) : bounds;
      clipped = true;
    }
    for (size_t i = 0; i < node.childCount(); ++i) Visit(*node.child(i), frame, group, clipped, clip, unit, false);
  }
};

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) : engine_(engine), input_(&engine.RequireService<Input>()) {
  input_->SetConsumer(this);
  systems_.push_back(engine_.AddSystem(FramePhase::Input, kAfterInputOrder, [this] { AfterInput(); }));
  systems_.push_back(engine_.AddSystem(FramePhase::AfterLateUpdate, kLayoutOrder, [this] { AfterLateUpdate(); }));
}

UiEventSystem::~UiEventSystem() {
  // The systems' callbacks capture `this`, so they must go before the object does. Input is looked
  // up anew, as the service may be gone by now, and its consumer is cleared only if that is still
  // this object.
  for (int id : systems_) engine_.RemoveSystem(id);
  if (auto* input = engine_.Service<Input>(); input && input->consumer() == this) input->SetConsumer(nullptr);
}

// ---- canvases, layout, drawing -----------------------------------------------------------

void UiEventSystem::RegisterCanvas(Canvas* canvas) {
  for (const auto& c : canvases_)
    if (c.get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UiEventSystem::UnregisterCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

void UiEventSystem::RegisterLabel(Label* label) {
  if (std::find(labels_.begin(), labels_.end(), label) == labels_.end()) labels_.push_back(label);
}

void UiEventSystem::UnregisterLabel(Label* label) {
  if (auto it = std::find(labels_.begin(), labels_.end(), label); it != labels_.end()) labels_.erase(it);
}

void UiEventSystem::RootCanvases(std::vector<Canvas*>& out) const {
  // The keys of all canvases share one buffer, and each RootCanvas notes its start and length in
  // it. Buffer and list are members reused from call to call, so each call starts by emptying
  // them.
  rootKeys_.clear();
  roots_.clear();
  const Scene* persistent = &engine_.scenes().persistent();
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    const size_t start = rootKeys_.size();
    AppendHierarchyKey(c->node(), &c->node().scene() == persistent ? 1 : 0, rootKeys_);
    roots_.push_back({c, start, rootKeys_.size() - start});
  }
  // Taken only after the last key is in, because appending may move the buffer.
  const int* keys = rootKeys_.data();
  std::sort(roots_.begin(), roots_.end(), [keys](const RootCanvas& a, const RootCanvas& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    // At equal sortingOrder the keys decide: {0, 5} sorts before {1, 0}, so canvases of the
    // persistent scene draw over those of other scenes.
    return std::lexicographical_compare(keys + a.keyStart, keys + a.keyStart + a.keyLength, keys + b.keyStart,
                                        keys + b.keyStart + b.keyLength);
  });
  out.clear();
  for (const RootCanvas& r : roots_) out.push_back(r.canvas);
}

// Presses, releases and shortcuts call this before they hit-test, so that rectangles changed since
// the last frame are tested where they now stand. Moves, hovering and scrolling use the layout as
// it is.
void UiEventSystem::UpdateLayout() {
  RootCanvases(layoutRoots_);
  for (Canvas* c : layoutRoots_) UiLayout::Rebuild(c->node());
}

std::vector<UiDrawItem> UiEventSystem::CollectDrawList() const {
  Walk walk;
  walk.screenHeight = static_cast<float>(engine_.device().screenHeight);
  for (Canvas* c : RootCanvases()) {
    walk.scale = c->scaleFactor();
    // Each root opens a unit. Root A at order 0 holding a nested canvas at order 5, followed by
    // root B at order 1, yields units 0, 5, 1 and draws A, B, then the nested canvas.
    walk.units.push_back({c->sortingOrder, {}});
    walk.Visit(c->node(), c->RootFrame(), UiGroupState{}, false, UiRect{}, walk.units.size() - 1, true);
  }
  // Nested canvases that sort on their own join in by order; equal orders keep hierarchy order.
  std::stable_sort(walk.units.begin(), walk.units.end(),
                   [](const Walk::Unit& a, const Walk::Unit& b) { return a.order < b.order; });
  std::vector<UiDrawItem> out;
  for (auto& u : walk.units) out.insert(out.end(), u.items.begin(), u.items.end());
  return out;
}

std::vector<Graphic*> UiEventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<Graphic*> hits;
  if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return hits;
  const auto items = CollectDrawList();
  const float height = static_cast<float>(engine_.device().screenHeight);
  // The list is in draw order, so going backwards puts the topmost graphic first, which is the one
  // Raycast returns.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const UiDrawItem& item = *it;
    if (!item.graphic->raycastTarget || !item.group.blocksRaycasts) continue;
    if (item.clipped && !item.clip.Contains(screenPoint)) continue;
    if (!FrameContains(item.frame, item.scale, height, screenPoint)) continue;
    if (!item.graphic->IsRaycastLocationValid(screenPoint)) continue;
    hits.push_back(item.graphic);
  }
  return hits;
}

Graphic* UiEventSystem::Raycast(Vec2 screenPoint) const {
  const auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

SceneNode* UiEventSystem::HitNode(Vec2 screenPoint) const {
  Graphic* g = Raycast(screenPoint);
  return g ? &g->node() : nullptr;
}

bool UiEventSystem::IsPointerOverUI(int pointerId) const {
  // An entry exists from a press that hit UI until its release, so the pointer still counts as
  // over the UI when it is dragged off it. An id without an entry can count only if it is the
  // mouse's.
  if (pointers_.count(pointerId)) return true;
  if (pointerId == kMousePointerId && !input_->mouseCaptured()) return IsPointOverUI(input_->mousePosition());
  return false;
}

// ---- frame -------------------------------------------------------------------------------

void UiEventSystem::AfterInput() {
  // A selected node that went away or was hidden gives the keyboard up.
  if (SceneNode* s = selected_.get(); s && !s->activeInHierarchy()) SetSelected(nullptr);
  // A destroyed node empties selected_ without passing through SetSelected, so the text input it
  // left on is switched off here.
  if (!selected_ && input_->textInputActive()) input_->SetTextInputActive(false);
}

void UiEventSystem::AfterLateUpdate() {
  UpdateLayout();
  // Canvas groups change without telling anyone: the tints follow once a frame.
  RootCanvases(refreshRoots_);
  for (Canvas* c : refreshRoots_) {
    selectables_.clear();
    c->node().AppendComponentsInChildren(selectables_);
    for (Selectable* s : selectables_) s->RefreshTransition();
  }
}

// ---- selection ---------------------------------------------------------------------------

void UiEventSystem::SetSelected(SceneNode* node) {
  // While handlers run, selecting_ makes nested calls return at once: a selection attempted from
  // OnSelect or OnDeselect is dropped.
  if (selected_.get() == node || selecting_) return;
  selecting_ = true;
  SceneNode* old = selected_.get();
  selected_ = node;
  // The old node hears of it even when it is being hidden right now.
  if (old)
    Execute<IDeselectHandler>(
        old, [](IDeselectHandler& h) { h.OnDeselect(); }, false);
  // The deselect handler may have destroyed the new node, which empties selected_; `node` is then
  // not touched. The selection is read again below for the same reason.
  if (node && selected_.get() == node) Execute<ISelectHandler>(node, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
  SceneNode* now = selected_.get();
  input_->SetTextInputActive(now && !HandlersOn<ITextInputHandler>(*now).empty());
}

// ---- routing -----------------------------------------------------------------------------

void UiEventSystem::EnterExit(PointerEventData& data, SceneNode* entered) {
  SceneNode* old = data.pointerEnter.get();
  // Two nulls mean no change only while nothing is hovered. A destroyed pointerEnter reads as null
  // too, and its ancestors in `hovered` are still owed their exit.
  if (old == entered && (entered || data.hovered.empty())) return;
  auto exit = [&data](SceneNode* n) {
    Execute<IPointerExitHandler>(n, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
    std::erase_if(data.hovered, [n](const Ref<SceneNode>& r) { return !r || r.get() == n; });
  };
  if (!entered || !old) {
    // Leaving everything (or the old node is gone): every hovered node hears exit.
    const auto hovered = data.hovered;
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
      if (SceneNode* n = it->get()) exit(n);
    data.hovered.clear();
    data.pointerEnter.reset();
    // Without an old node no common ancestor is found, so the whole chain up from `entered`
    // enters, including ancestors that have just heard exit.
    old = nullptr;
    if (!entered) return;
  }
  // Ancestors shared by both nodes hear nothing. From button A to button B in one panel, the panel
  // is common: A exits, B enters. From A to the panel itself, A exits and no node enters.
  SceneNode* common = nullptr;
  for (SceneNode* t = old; t; t = t->parent())
    if (t == entered || entered->IsChildOf(t)) {
      common = t;
      break;
    }
  for (SceneNode* t = old; t && t != common; t = t->parent()) exit(t);
  // Set between the two halves: exit handlers still see the old node here, enter handlers the new
  // one.
  data.pointerEnter = entered;
  std::vector<SceneNode*> chain;
  for (SceneNode* t = entered; t && t != common; t = t->parent()) chain.push_back(t);
  for (SceneNode* t : chain) {
    data.hovered.emplace_back(t);
    Execute<IPointerEnterHandler>(t, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

bool UiEventSystem::OnPointerDown(const Pointer& pointer) {
  UpdateLayout();
  SceneNode* hit = HitNode(pointer.position);
  // A press that misses the UI gets no entry in pointers_, so its moves and release are ignored as
  // well.
  if (!hit) {
    // A tap on the world ends text editing.
    if (selected_) SetSelected(nullptr);
    return false;
  }
  PointerEventData& data = pointers_[pointer.id];
  data = PointerEventData{};
  data.pointerId = pointer.id;
  data.position = data.pressPosition = pointer.position;
  data.eligibleForClick = true;
  data.hit = hit;
  if (pointer.id == kMousePointerId) {
    // The press continues the mouse's hover.
    data.hovered = hover_.hovered;
    data.pointerEnter = hover_.pointerEnter;
    hover_ = PointerEventData{};
  }
  EnterExit(data, hit);
  // A press inside the selected control keeps it selected, since the search from the hit node
  // leads up to it. Otherwise the old selection ends before the down handlers run, and these may
  // select a new node.
  if (selected_ && FindHandler<ISelectHandler>(hit) != selected_.get()) SetSelected(nullptr);

  SceneNode* pressed =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // A node that handles clicks but not presses still has to be remembered, as the release clicks
  // only what was pressed.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  // Looked up separately from the pressed node, so a button inside a draggable list can be pressed
  // while the list stands ready to be dragged.
  SceneNode* drag = FindHandler<IDragHandler>(hit);
  data.pointerDrag = drag;
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [&data](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  return true;
}

void UiEventSystem::ProcessDrag(PointerEventData& data) {
  SceneNode* drag = data.pointerDrag.get();
  if (!drag) return;
  // The distance is measured from the press, not from the last move. With a threshold of 10, a
  // press at x 0 moved to 6 does nothing; the move to 12 begins the drag, and OnDrag follows at
  // once with a delta of 6, the last step alone.
  if (!data.dragging && (!data.useDragThreshold || glm::length(data.position - data.pressPosition) >= dragThreshold)) {
    Execute<IBeginDragHandler>(drag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  if (!data.dragging) return;
  // A drag takes the pointer over: what was pressed is released and will not be clicked.
  if (SceneNode* press = data.pointerPress.get(); press != drag) {
    if (press) Execute<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A node that is both pressed and dragged does not get here, so it can still be clicked on
    // release.
    data.eligibleForClick = false;
    data.pointerPress.reset();
  }
  Execute<IDragHandler>(drag, [&data](IDragHandler& h) { h.OnDrag(data); });
}

void UiEventSystem::OnPointerMove(const Pointer& pointer) {
  auto it = pointers_.find(pointer.id);
  if (it == pointers_.end()) return;
  PointerEventData& data = it->second;
  // Must come before the position is overwritten, as it is the step from the previous one.
  data.delta = pointer.position - data.position;
  data.position = pointer.position;
  SceneNode* hit = HitNode(pointer.position);
  data.hit = hit;
  EnterExit(data, hit);
  ProcessDrag(data);
}

void UiEventSystem::OnPointerUp(const Pointer& pointer, bool canceled) {
  auto it = pointers_.find(pointer.id);
  if (it == pointers_.end()) return;
  PointerEventData data = std::move(it->second);
  // The entry goes before any handler runs, so a handler that asks about this pointer finds it
  // already released.
  pointers_.erase(it);
  data.delta = pointer.position - data.position;
  data.position = pointer.position;
  UpdateLayout();
  // A canceled pointer hits nothing: no click follows, and every node it hovered hears exit at the
  // end.
  SceneNode* hit = canceled ? nullptr : HitNode(pointer.position);
  data.hit = hit;

  SceneNode* press = data.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // Handlers are compared, not the nodes hit, so a press on a button's caption released on the
  // button's edge is still a click.
  SceneNode* clickHandler = FindHandler<IPointerClickHandler>(hit);
  if (press && press == clickHandler && data.eligibleForClick && !canceled) {
    // The helpers report a click only where the widget can act on it.
    bool reacts = true;
    for (auto* s : press->GetComponents<Selectable>()) reacts = reacts && s->IsInteractable();
    // Stored before the handlers run, in a form that goes empty if they destroy the node. Press
    // reads it to learn what was clicked.
    lastClicked_ = reacts ? press : nullptr;
    Execute<IPointerClickHandler>(press, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  // Ends the drag on cancel as well, after release and click; `dragging` is cleared only once the
  // handlers have run.
  if (SceneNode* drag = data.pointerDrag.get(); drag && data.dragging)
    Execute<IEndDragHandler>(drag, [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerPress.reset();

  if (pointer.id == kMousePointerId && !canceled) {
    // The mouse stays where it is and keeps hovering.
    EnterExit(data, hit);
    hover_.hovered = data.hovered;
    hover_.pointerEnter = data.pointerEnter;
    hover_.position = data.position;
  } else {
    // A lifted touch is nowhere, so everything it hovered hears exit.
    EnterExit(data, nullptr);
  }
}

void UiEventSystem::OnHover(Vec2 position) {
  hover_.pointerId = kMousePointerId;
  hover_.delta = position - hover_.position;
  hover_.position = position;
  SceneNode* hit = HitNode(position);
  hover_.hit = hit;
  EnterExit(hover_, hit);
}

void UiEventSystem::OnScroll(Vec2 position, Vec2 delta) {
  SceneNode* hit = HitNode(position);
  if (!hit) return;
  PointerEventData data;
  data.pointerId = kMousePointerId;
  data.position = position;
  data.scrollDelta = delta;
  data.hit = hit;
  // The nearest scroll handler upwards takes the wheel, so scrolling over a button in a list
  // reaches the list.
  ExecuteHierarchy<IScrollHandler>(hit, [&data](IScrollHandler& h) { h.OnScroll(data); });
}

void UiEventSystem::OnKey(Key key, bool down) {
  const auto k = static_cast<size_t>(key);
  if (k >= heldKeys_.size()) return;
  // A key that goes down while already held is a repeat. The text field hears repeats, while
  // shortcuts fire on the first press alone.
  const bool repeat = down && heldKeys_[k];
  heldKeys_[k] = down;
  if (!down) {
    // The release goes to the node that took the press, even if the selection has changed since
    // then; a destroyed node reads as null and is passed over.
    if (SceneNode* held = heldByKey_[k].get()) {
      PointerEventData data;
      data.pointerId = kShortcutPointerId;
      data.position = data.pressPosition = held->GetComponent<RectTransform>()->screenCenter();
      Execute<IPointerUpHandler>(held, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    heldByKey_[k].reset();
    return;
  }
  // Decided before the field hears the key: Enter that ends an edit is not also a shortcut.
  SceneNode* s = selected_.get();
  const bool typing = s && !HandlersOn<ITextInputHandler>(*s).empty();
  if (s) Execute<ITextInputHandler>(s, [key](ITextInputHandler& h) { h.OnKeyInput(key); });
  // A button's click comes first; an EventTrigger can be held by the key only when no button took
  // it.
  if (!typing && !repeat && !PressShortcut(key)) HoldShortcut(key);
}

bool UiEventSystem::HoldShortcut(Key key) {
  if (key == Key::None) return false;
  UpdateLayout();
  for (Canvas* c : RootCanvases()) {
    for (EventTrigger* t : c->node().GetComponentsInChildren<EventTrigger>()) {
      if (t->shortcut.empty() || t->shortcutKey() != key || !t->isActiveAndEnabled()) continue;
      if (CanvasGroup::StateOf(t->node()).alpha <= 0) continue;
      auto* rt = t->GetComponent<RectTransform>();
      // The key acts only where a pointer could: the topmost graphic at the trigger's center must
      // lead up to this very node. A trigger covered by another panel does not respond.
      Graphic* hit = rt ? Raycast(rt->screenCenter()) : nullptr;
      if (!hit || FindHandler<IPointerDownHandler>(&hit->node()) != &t->node()) continue;
      PointerEventData data;
      data.pointerId = kShortcutPointerId;
      data.position = data.pressPosition = rt->screenCenter();
      // Remembered before the handlers run, so that releasing the key can send the matching
      // OnPointerUp.
      heldByKey_[static_cast<size_t>(key)] = &t->node();
      Execute<IPointerDownHandler>(&t->node(), [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
      return true;
    }
  }
  return false;
}

bool UiEventSystem::PressShortcut(Key key) {
  if (key == Key::None) return false;
  UpdateLayout();
  // Each graphic's place in the draw order; a higher number is nearer the front.
  std::map<const Graphic*, size_t> drawIndex;
  {
    const auto items = CollectDrawList();
    for (size_t i = 0; i < items.size(); ++i) drawIndex[items[i].graphic] = i;
  }
  Button* best = nullptr;
  size_t bestIndex = 0;
  for (Canvas* c : RootCanvases()) {
    for (Button* b : c->node().GetComponentsInChildren<Button>()) {
      if (b->shortcut.empty() || b->shortcutKey() != key || !b->IsInteractable()) continue;
      if (CanvasGroup::StateOf(b->node()).alpha <= 0) continue;
      auto* rt = b->GetComponent<RectTransform>();
      Graphic* hit = rt ? Raycast(rt->screenCenter()) : nullptr;
      if (!hit || FindHandler<IPointerClickHandler>(&hit->node()) != &b->node()) continue;
      const size_t index = drawIndex.count(hit) ? drawIndex[hit] : 0;
      // Of several reachable buttons with the same key the frontmost wins: with hits at 4 and 9,
      // the button at 9 is clicked.
      if (!best || index >= bestIndex) {
        best = b;
        bestIndex = index;
      }
    }
  }
  if (!best) return false;
  PointerEventData data;
  data.pointerId = kShortcutPointerId;
  data.position = data.pressPosition = best->GetComponent<RectTransform>()->screenCenter();
  data.eligibleForClick = true;
  lastClicked_ = &best->node();
  // A shortcut sends the click alone, without the down and up that a pointer would bring.
  Execute<IPointerClickHandler>(&best->node(), [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
  return true;
}

void UiEventSystem::OnText(std::string_view utf8) {
  if (SceneNode* s = selected_.get())
    Execute<ITextInputHandler>(s, [utf8](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

// ---- helpers -----------------------------------------------------------------------------

bool UiEventSystem::Tap(Vec2 screenPoint, int pointerId) {
  input_->InjectPointerDown(pointerId, screenPoint);
  input_->InjectPointerUp(pointerId, screenPoint);
  // Routes both events within this call, so the handlers have run by the time Tap returns.
  input_->ProcessPending();
  const Pointer* p = input_->FindPointer(pointerId);
  return p && p->overUI;
}

bool UiEventSystem::Press(std::string_view path) {
  SceneNode* node = engine_.scenes().active().Find(path);
  if (!node) node = engine_.scenes().persistent().Find(path);
  if (!node) {
    LogError("UI press: no node at \"{}\"", path);
    return false;
  }
  return Press(*node);
}

bool UiEventSystem::Press(SceneNode& node) {
  auto* rt = node.GetComponent<RectTransform>();
  if (!rt) {
    LogError("UI press: \"{}\" has no rectangle", node.path());
    return false;
  }
  UpdateLayout();
  // Cleared so that an earlier click cannot pass for this one.
  lastClicked_.reset();
  Ref<SceneNode> target(&node);
  Tap(rt->screenCenter());
  SceneNode* clicked = lastClicked_.get();
  // A click on an ancestor counts, so pressing a button's caption succeeds. It fails when another
  // node covers the center, and also when a handler destroyed the target.
  return clicked && target && (clicked == target.get() || target->IsChildOf(clicked));
}

bool UiEventSystem::PressButton(Button& button) {
  return Press(button.node());
}

void UiEventSystem::Drag(Vec2 from, Vec2 to, int steps, int pointerId) {
  // At least one move, which also keeps the division below from zero. From x 0 to 100 in 4 steps,
  // the moves land on 25, 50, 75 and 100, and the release on 100.
  steps = std::max(steps, 1);
  input_->InjectPointerDown(pointerId, from);
  for (int i = 1; i <= steps; ++i)
    input_->InjectPointerMove(pointerId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  input_->InjectPointerUp(pointerId, to);
  input_->ProcessPending();
}

}  // namespace engine
