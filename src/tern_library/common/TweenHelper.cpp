/*
 * Builds tweens for images, texts, canvas groups, rectangles, cameras and scene nodes, along with
 * delayed calls, number tweens and a few preset sequences. Functions that take a start value write
 * it to the target at once and then tween from the current state. Those that take a velocity
 * measure the distance still to go, turn it into a duration and hand over to the timed form, so a
 * start has to be written before the distance is read. Tweens with a target find the engine
 * through its node and the others use the current engine; both ways first make sure the per-engine
 * set-up has run.
 */
#include "src/tern_library/common/TweenHelper.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiTweens.h"

namespace Tern_Library::Common {

using engine::SceneNode;
using engine::TweenHandle;
using engine::Vec3;

namespace {

// The asset and the one-time set-up belong to an engine, so a new engine (a test) starts fresh.
struct TweenHelperSetup final : engine::EngineService {
  // Loads the asset when the service is created. A failed load is logged and leaves the pointer
  // null, but tweens still work, since none of the functions here that build them read the asset.
  explicit TweenHelperSetup(engine::Engine& e) {
    asset = e.assets().Load<TweenHelper>(TweenHelper::kAssetName);
    if (!asset)
      engine::LogError("TweenHelper: create the configuration asset \"{}\" (assets/resources/{}.json)",
                       TweenHelper::kAssetName, TweenHelper::kAssetName);
    // The engine's tweens are never recycled, stop by themselves when their target goes (what a
    // safe mode gives) and grow as needed, so there is nothing to configure beyond the asset.
  }
  // Null when the load failed. Ins() hands it out as it is, so its callers have to check.
  TweenHelper* asset = nullptr;
};

// Gives the engine that runs the node's scene and makes sure the set-up exists there. Many callers
// drop the result and call it for that side effect alone. The node must belong to a scene, because
// the chain is followed unchecked.
engine::Engine& EngineOf(SceneNode& node) {
  engine::Engine& e = node.scene().engine();
  e.RequireService<TweenHelperSetup>();
  return e;
}

// Counterpart of EngineOf for calls that have no node to start from. Without a running engine it
// logs and returns null, which the callers below turn into an empty handle or into doing nothing.
engine::Engine* CurrentEngine() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) {
    engine::LogError("TweenHelper used without a running engine");
    return nullptr;
  }
  e->RequireService<TweenHelperSetup>();
  return e;
}

// Puts a tween on the scaled or unscaled clock and returns the handle, so that builders can end in
// a single expression.
TweenHandle Clocked(TweenHandle handle, bool unscaled) {
  handle.SetUpdate(unscaled);
  return handle;
}

// The flag has to match the one used for PositionOf when a value read there is written back, or
// the node would jump between the two spaces.
void SetPosition(SceneNode& node, const Vec3& p, bool local) {
  if (local)
    node.SetLocalPosition(p);
  else
    node.SetPosition(p);
}

Vec3 PositionOf(const SceneNode& node, bool local) {
  return local ? node.localPosition() : node.position();
}

// Changes one coordinate and keeps the other two by reading the position, patching it and writing
// it back in the same space. Axis 0 is x, 1 is y, 2 is z: position (2, 5, 0) with axis 0 and value
// 7 becomes (7, 5, 0).
void SetAxis(SceneNode& node, int axis, float value, bool local) {
  Vec3 p = PositionOf(node, local);
  p[axis] = value;
  SetPosition(node, p, local);
}

// A tween of one value of `owner`: `get` reads it when the tween starts, `set` writes the blend at
// every step. The component is the target and its life guards the tween.
template <class C, class T, class Get, class Set>
TweenHandle Track(C& owner, T to, float duration, bool unscaled, Get get, Set set) {
  EngineOf(owner.node());
  // Shared by both callbacks: the first stores the starting value and the second blends from it.
  // It lives on the heap because the callbacks run after this function has returned.
  auto from = std::make_shared<T>();
  C* target = &owner;
  // The blend is linear in the eased progress e: from 10 to 20, e = 0.5 writes 15, and an
  // overshooting ease with e = 1.1 writes 21.
  auto handle = owner.engine().tweens().Function(
      duration, [from, target, get] { *from = get(*target); },
      [from, target, to, set](float e, float) { set(*target, *from + (to - *from) * e); });
  // The callbacks hold a plain pointer to the component, so this guard is what keeps them from
  // running on one that is gone. Being the target also lets KillTarget find the tween.
  handle.SetTarget(target, target);
  return Clocked(handle, unscaled);
}

// Byte offsets into `st` after each shown letter, rich-text tags skipped whole.
std::vector<size_t> LetterEnds(const std::string& st, const std::vector<engine::TextSpan>& tags) {
  std::vector<size_t> ends;
  // Index of the next tag not yet passed. It only moves forward, so the spans must be sorted by
  // start and must not overlap; one that starts before i would never match and would hide those
  // after it.
  size_t tag = 0;
  for (size_t i = 0; i < st.size();) {
    if (tag < tags.size() && tags[tag].begin == i) {
      // Jumps past the tag without recording an end, so tags take no share of the reveal. Looping
      // again rather than falling through handles several tags in a row.
      i = tags[tag++].end;
      continue;
    }
    // Steps over the first byte of the letter; the loop after it takes the continuation bytes, so
    // a cut never splits a multi-byte letter.
    ++i;
    while (i < st.size() && (static_cast<unsigned char>(st[i]) & 0xC0) == 0x80) ++i;  // rest of a UTF-8 letter
    ends.push_back(i);
  }
  // Nine bytes with tags at 0-3 and 5-9 and two one-byte letters between them give {4, 5}. The
  // last entry can fall short of the string's size when a tag closes it, and the list is empty
  // when there are no letters.
  return ends;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one per code point
// in valid text. A three-byte letter counts once.
size_t CodePointCount(const std::string& st) {
  size_t n = 0;
  for (char c : st) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

// The configuration asset, loading it on first use. Null without a running engine, which is not
// logged here, and null when the asset could not be loaded.
TweenHelper* TweenHelper::Ins() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->RequireService<TweenHelperSetup>().asset : nullptr;
}

// Brings the set-up forward, so that the load and any complaint about a missing asset happen here
// and not at the first tween. Does nothing without a running engine.
void TweenHelper::Setup() {
  Ins();
}

// Seconds needed to cover a distance at a given speed. The sign of the distance is dropped, so
// moving down or left works with a positive speed: -300 at 100 per second takes 3 seconds.
float TweenHelper::DurationFromVelocity(float distance, float velocity) {
  // Written as a negated comparison so that NaN, which compares false with everything, is caught
  // as well.
  if (!(velocity > 0)) {
    // A zero or negative speed would never arrive (or divide by zero): arrive at once instead.
    engine::LogError("TweenHelper: velocity must be positive, got {}", velocity);
    return 0;
  }
  return std::abs(distance) / velocity;
}

// ---- images, texts and groups ------------------------------------------------------------------

TweenHandle TweenHelper::TweenFillImageTime(engine::Image& image, float to, float duration, bool isUsingUnscaleTime) {
  EngineOf(image.node());
  return Clocked(engine::TweenFill(image, to, duration), isUsingUnscaleTime);
}

// The start shows immediately, even if the caller then delays the returned tween.
TweenHandle TweenHelper::TweenFillImageTime(engine::Image& image, float start, float to, float duration,
                                            bool isUsingUnscaleTime) {
  image.SetFillAmount(start);
  return TweenFillImageTime(image, to, duration, isUsingUnscaleTime);
}

// Velocity is fill amount per second: from 0.2 to 1 at 0.4 per second takes 2 seconds. The
// distance is measured at the call, so a later change to the fill does not alter the duration.
TweenHandle TweenHelper::TweenFillImageVelocity(engine::Image& image, float to, float velocity,
                                                bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(to - image.fillAmount(), velocity);
  return TweenFillImageTime(image, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenFillImageVelocity(engine::Image& image, float start, float to, float velocity,
                                                bool isUsingUnscaleTime) {
  // Has to come before the call below, which reads the fill amount back to measure the distance.
  image.SetFillAmount(start);
  return TweenFillImageVelocity(image, to, velocity, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenChangeAlphaImage(engine::Image& image, float to, float duration,
                                               bool isUsingUnscaleTime) {
  EngineOf(image.node());
  // The cast selects the TweenAlpha overload for graphics, which images and labels share.
  return Clocked(engine::TweenAlpha(static_cast<engine::Graphic&>(image), to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenChangeAlphaImage(engine::Image& image, float start, float to, float duration,
                                               bool isUsingUnscaleTime) {
  // Only the alpha is replaced; red, green and blue keep their values.
  image.colour.a = start;
  return TweenChangeAlphaImage(image, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenChangeAlphaText(engine::Label& text, float to, float duration, bool isUsingUnscaleTime) {
  EngineOf(text.node());
  return Clocked(engine::TweenAlpha(static_cast<engine::Graphic&>(text), to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenChangeAlphaText(engine::Label& text, float start, float to, float duration,
                                              bool isUsingUnscaleTime) {
  text.colour.a = start;
  return TweenChangeAlphaText(text, to, duration, isUsingUnscaleTime);
}

// Fades through the group's own alpha value and leaves the colours of the graphics under it
// untouched.
TweenHandle TweenHelper::TweenChangeAlphaCanvasGroup(engine::CanvasGroup& group, float to, float duration,
                                                     bool isUsingUnscaleTime) {
  EngineOf(group.node());
  return Clocked(engine::TweenAlpha(group, to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenChangeAlphaCanvasGroup(engine::CanvasGroup& group, float start, float to, float duration,
                                                     bool isUsingUnscaleTime) {
  group.alpha = start;
  return TweenChangeAlphaCanvasGroup(group, to, duration, isUsingUnscaleTime);
}

// Fades a group to zero and then switches the panel off. The panel is passed separately, so it
// need not be the node that carries the group.
void TweenHelper::FadeOutAndDeactivate(engine::CanvasGroup& group, engine::SceneNode& panel, float duration) {
  // Done before the fade starts, so the panel stops taking pointer input at once and not only when
  // it has vanished.
  group.blocksRaycasts = false;
  // Stops a fade still running on this group, which would otherwise write the same alpha as the
  // new one. It has to precede the new tween, which would be killed along with the rest.
  group.engine().tweens().KillTarget(&group);
  // The panel may be destroyed before the fade ends, so the callback holds a reference it can test
  // and not a plain pointer.
  engine::Ref<engine::SceneNode> hide(&panel);
  // Uses the unscaled clock, so the panel still closes while the game's time scale is zero.
  TweenChangeAlphaCanvasGroup(group, 0, duration, true).OnComplete([hide] {
    if (engine::SceneNode* node = hide.get()) node->SetActive(false);
  });
}

TweenHandle TweenHelper::TweenColorImage(engine::Image& image, const engine::Colour& to, float duration,
                                         bool isUsingUnscaleTime) {
  EngineOf(image.node());
  return Clocked(engine::TweenColour(image, to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenColorImage(engine::Image& image, const engine::Colour& start, const engine::Colour& to,
                                         float duration, bool isUsingUnscaleTime) {
  // Replaces the whole colour, alpha included, unlike the alpha functions above.
  image.colour = start;
  return TweenColorImage(image, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenerColorText(engine::Label& text, const engine::Colour& to, float duration,
                                          bool isUsingUnscaleTime) {
  EngineOf(text.node());
  return Clocked(engine::TweenColour(text, to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenerColorText(engine::Label& text, const engine::Colour& start, const engine::Colour& to,
                                          float duration, bool isUsingUnscaleTime) {
  text.colour = start;
  return TweenerColorText(text, to, duration, isUsingUnscaleTime);
}

// Types a text out letter by letter over the duration, keeping rich-text tags whole so that half a
// tag is never shown.
TweenHandle TweenHelper::TweenRunTextTime(engine::Label& text, const std::string& st, float duration,
                                          bool isUsingUnscaleTime) {
  EngineOf(text.node());
  const std::vector<engine::TextSpan> tags = engine::RichTextTagSpans(st);
  // Worked out once and copied into the step callback together with the string, so steps need no
  // parsing and the caller's string need not outlive this call.
  const std::vector<size_t> ends = LetterEnds(st, tags);
  engine::Label* label = &text;
  // The label is cleared when the tween starts and not at the call, so a delayed one leaves the
  // old text in place until its turn.
  auto handle = text.engine().tweens().Function(
      duration, [label] { label->text.clear(); },
      [label, st, tags, ends](float e, float) {
        // Number of letters to show. The small addition makes up for rounding, so a product of
        // 2.99999 still counts as 3, and the minimum keeps the index below in range if e goes past
        // 1.
        const size_t shown = std::min(ends.size(), static_cast<size_t>(std::floor(e * ends.size() + 1e-4f)));
        // With ends {4, 5} and tags at 0-3 and 5-9: no letters gives cut 0, which the opening tag
        // moves to 3; one letter gives 4; two give 5, which the closing tag moves to 9. Tags that
        // follow each other chain, because the loop visits them in order.
        size_t cut = shown == 0 ? 0 : ends[shown - 1];
        // Tags right after the last shown letter come with it, so the end is the whole text.
        for (const engine::TextSpan& t : tags)
          if (t.begin == cut) cut = t.end;
        // Rebuilt from the full string at each step and not appended to, so skipped frames or a
        // tween running backwards still give the right text.
        label->text.assign(st, 0, cut);
      });
  handle.SetTarget(label, label);
  // Keeps the typing pace even, since e is used directly as the share of letters shown.
  handle.SetEase(engine::Ease::Linear);
  return Clocked(handle, isUsingUnscaleTime);
}

// The pace is given as seconds per letter and not as a speed, so a larger value types more slowly.
// Zero is allowed and shows the text at once.
TweenHandle TweenHelper::TweenRunTextVelocity(engine::Label& text, const std::string& st, float secondPerLetter,
                                              bool isUsingUnscaleTime) {
  float perLetter = secondPerLetter;
  // The negated comparison also catches NaN. The bad value is logged and replaced by zero, so the
  // text still appears.
  if (!(perLetter >= 0)) {
    engine::LogError("TweenHelper: seconds per letter must not be negative, got {}", secondPerLetter);
    perLetter = 0;
  }
  // Counts code points and not bytes, so accented letters do not stretch the time; characters
  // inside tags are counted too. Five plain letters at 0.1 seconds each take 0.5 seconds.
  return TweenRunTextTime(text, st, static_cast<float>(CodePointCount(st)) * perLetter, isUsingUnscaleTime);
}

// ---- rectangles and cameras --------------------------------------------------------------------

TweenHandle TweenHelper::TweenSizeDelta(engine::RectTransform& rect, const engine::Vec2& to, float duration,
                                        bool isUsingUnscaleTime) {
  EngineOf(rect.node());
  return Clocked(engine::TweenSizeDelta(rect, to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenSizeDelta(engine::RectTransform& rect, const engine::Vec2& start, const engine::Vec2& to,
                                        float duration, bool isUsingUnscaleTime) {
  rect.sizeDelta = start;
  return TweenSizeDelta(rect, to, duration, isUsingUnscaleTime);
}

// Reads and writes the height alone, so the width can be changed by other code while this runs.
TweenHandle TweenHelper::TweenSizeDeltaY(engine::RectTransform& rect, float to, float duration,
                                         bool isUsingUnscaleTime) {
  return Track(
      rect, to, duration, isUsingUnscaleTime, [](engine::RectTransform& r) { return r.sizeDelta.y; },
      [](engine::RectTransform& r, float y) { r.sizeDelta.y = y; });
}

TweenHandle TweenHelper::TweenMoveAnchorTime(engine::RectTransform& rect, const engine::Vec2& to, float duration,
                                             bool isUsingUnscaleTime) {
  EngineOf(rect.node());
  return Clocked(engine::TweenAnchoredPosition(rect, to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorTime(engine::RectTransform& rect, const engine::Vec2& start,
                                             const engine::Vec2& to, float duration, bool isUsingUnscaleTime) {
  rect.anchoredPosition = start;
  return TweenMoveAnchorTime(rect, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorVelocity(engine::RectTransform& rect, const engine::Vec2& to, float velocity,
                                                 bool isUsingUnscaleTime) {
  // Uses the straight-line distance: from (0, 0) to (30, 40) is 50 units, which at 100 per second
  // takes 0.5 seconds.
  const float duration = DurationFromVelocity(glm::length(to - rect.anchoredPosition), velocity);
  return TweenMoveAnchorTime(rect, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorVelocity(engine::RectTransform& rect, const engine::Vec2& start,
                                                 const engine::Vec2& to, float velocity, bool isUsingUnscaleTime) {
  // Set first because the call below measures from the anchored position.
  rect.anchoredPosition = start;
  return TweenMoveAnchorVelocity(rect, to, velocity, isUsingUnscaleTime);
}

namespace {
// Tweens one coordinate of the anchored position, axis 0 for x and 1 for y. Each step writes that
// coordinate only, so an x and a y tween can run together on one rectangle; killing the tweens of
// that rectangle stops both.
TweenHandle MoveAnchorAxis(engine::RectTransform& rect, int axis, float to, float duration, bool unscaled) {
  return Track(
      rect, to, duration, unscaled, [axis](engine::RectTransform& r) { return r.anchoredPosition[axis]; },
      [axis](engine::RectTransform& r, float v) { r.anchoredPosition[axis] = v; });
}
}  // namespace

TweenHandle TweenHelper::TweenMoveAnchorTimeX(engine::RectTransform& rect, float to, float duration,
                                              bool isUsingUnscaleTime) {
  return MoveAnchorAxis(rect, 0, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorTimeX(engine::RectTransform& rect, float start, float to, float duration,
                                              bool isUsingUnscaleTime) {
  rect.anchoredPosition.x = start;
  return MoveAnchorAxis(rect, 0, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorVelocityX(engine::RectTransform& rect, float to, float velocity,
                                                  bool isUsingUnscaleTime) {
  // Measures along x alone; a difference in y plays no part in the time.
  const float duration = DurationFromVelocity(to - rect.anchoredPosition.x, velocity);
  return MoveAnchorAxis(rect, 0, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorVelocityX(engine::RectTransform& rect, float start, float to, float velocity,
                                                  bool isUsingUnscaleTime) {
  rect.anchoredPosition.x = start;
  return TweenMoveAnchorVelocityX(rect, to, velocity, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorTimeY(engine::RectTransform& rect, float to, float duration,
                                              bool isUsingUnscaleTime) {
  return MoveAnchorAxis(rect, 1, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorTimeY(engine::RectTransform& rect, float start, float to, float duration,
                                              bool isUsingUnscaleTime) {
  rect.anchoredPosition.y = start;
  return MoveAnchorAxis(rect, 1, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorVelocityY(engine::RectTransform& rect, float to, float velocity,
                                                  bool isUsingUnscaleTime) {
  // Measures along y alone, like the x form above.
  const float duration = DurationFromVelocity(to - rect.anchoredPosition.y, velocity);
  return MoveAnchorAxis(rect, 1, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveAnchorVelocityY(engine::RectTransform& rect, float start, float to, float velocity,
                                                  bool isUsingUnscaleTime) {
  rect.anchoredPosition.y = start;
  return TweenMoveAnchorVelocityY(rect, to, velocity, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenOrthoCameraSize(engine::Camera& camera, float to, float duration,
                                              bool isUsingUnscaleTime) {
  return Track(
      camera, to, duration, isUsingUnscaleTime, [](engine::Camera& c) { return c.orthographicSize; },
      [](engine::Camera& c, float size) { c.orthographicSize = size; });
}

TweenHandle TweenHelper::TweenOrthoCameraSizeVelocity(engine::Camera& camera, float to, float velocity,
                                                      bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(to - camera.orthographicSize, velocity);
  return TweenOrthoCameraSize(camera, to, duration, isUsingUnscaleTime);
}

// ---- scale -------------------------------------------------------------------------------------

TweenHandle TweenHelper::TweenScaleTime(SceneNode& trans, const Vec3& to, float duration, bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenScale(trans, to, duration), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleTime(SceneNode& trans, const Vec3& start, const Vec3& to, float duration,
                                        bool isUsingUnscaleTime) {
  trans.SetLocalScale(start);
  return TweenScaleTime(trans, to, duration, isUsingUnscaleTime);
}

// Applies one number to all three axes, so a node that was scaled unevenly ends up even.
TweenHandle TweenHelper::TweenScaleTime(SceneNode& trans, float to, float duration, bool isUsingUnscaleTime) {
  return TweenScaleTime(trans, Vec3(to), duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleTime(SceneNode& trans, float start, float to, float duration,
                                        bool isUsingUnscaleTime) {
  return TweenScaleTime(trans, Vec3(start), Vec3(to), duration, isUsingUnscaleTime);
}

// Same result as the single-number TweenScaleTime under another name.
TweenHandle TweenHelper::TweenScale(SceneNode& trans, float to, float duration, bool isUsingUnscaleTime) {
  return TweenScaleTime(trans, Vec3(to), duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScale(SceneNode& trans, float start, float to, float duration, bool isUsingUnscaleTime) {
  return TweenScaleTime(trans, Vec3(start), Vec3(to), duration, isUsingUnscaleTime);
}

// Follows the same scheme as Track, but the target is the scene node itself and not a component on
// it.
TweenHandle TweenHelper::TweenScaleY(SceneNode& trans, float to, float duration, bool isUsingUnscaleTime) {
  auto from = std::make_shared<float>();
  SceneNode* n = &trans;
  auto handle = EngineOf(trans).tweens().Function(
      duration, [=] { *from = n->localScale().y; },
      [=](float e, float) {
        // The scale is read afresh at each step and only y is replaced, so changes made to x and z
        // in the meantime survive.
        Vec3 s = n->localScale();
        s.y = *from + (to - *from) * e;
        n->SetLocalScale(s);
      });
  // Guards the plain node pointer held by the callbacks: the tween stops when the node goes.
  handle.SetTarget(&trans, &trans);
  return Clocked(handle, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleY(SceneNode& trans, float start, float to, float duration, bool isUsingUnscaleTime) {
  Vec3 s = trans.localScale();
  s.y = start;
  trans.SetLocalScale(s);
  return TweenScaleY(trans, to, duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleVelocity(SceneNode& trans, float to, float velocity, bool isUsingUnscaleTime) {
  // Takes x as the measure for the whole scale. A node at (1, 2, 1) going to 3 at 2 per second
  // takes 1 second, and y covers its shorter way in that same second.
  const float duration = DurationFromVelocity(to - trans.localScale().x, velocity);
  return TweenScaleTime(trans, Vec3(to), duration, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenScaleVelocity(SceneNode& trans, float start, float to, float velocity,
                                            bool isUsingUnscaleTime) {
  trans.SetLocalScale(Vec3(start));
  return TweenScaleVelocity(trans, to, velocity, isUsingUnscaleTime);
}

// ---- position ----------------------------------------------------------------------------------

TweenHandle TweenHelper::TweenMoveTime(SceneNode& trans, const Vec3& to, float duration, bool isLocal,
                                       bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenMove(trans, to, duration, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveTime(SceneNode& trans, const Vec3& start, const Vec3& to, float duration,
                                       bool isLocal, bool isUsingUnscaleTime) {
  SetPosition(trans, start, isLocal);
  return TweenMoveTime(trans, to, duration, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocity(SceneNode& trans, const Vec3& to, float velocity, bool isLocal,
                                           bool isUsingUnscaleTime) {
  // The distance is taken in the space the tween will move in; mixing the two would give a wrong
  // time under a moved or scaled parent.
  const float duration = DurationFromVelocity(glm::length(to - PositionOf(trans, isLocal)), velocity);
  return TweenMoveTime(trans, to, duration, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocity(SceneNode& trans, const Vec3& start, const Vec3& to, float velocity,
                                           bool isLocal, bool isUsingUnscaleTime) {
  SetPosition(trans, start, isLocal);
  return TweenMoveVelocity(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

// Moves along x only, and the time comes from the x distance only: from 2 to -4 at 3 per second
// takes 2 seconds.
TweenHandle TweenHelper::TweenMoveVelocityX(SceneNode& trans, float to, float velocity, bool isLocal,
                                            bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(to - PositionOf(trans, isLocal).x, velocity);
  EngineOf(trans);
  return Clocked(engine::TweenMoveAxis(trans, 0, to, duration, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocityX(SceneNode& trans, float start, float to, float velocity, bool isLocal,
                                            bool isUsingUnscaleTime) {
  // Moves the node to the starting x while keeping y and z, before the call below measures the
  // distance.
  SetAxis(trans, 0, start, isLocal);
  return TweenMoveVelocityX(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocityY(SceneNode& trans, float to, float velocity, bool isLocal,
                                            bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(to - PositionOf(trans, isLocal).y, velocity);
  EngineOf(trans);
  return Clocked(engine::TweenMoveAxis(trans, 1, to, duration, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenMoveVelocityY(SceneNode& trans, float start, float to, float velocity, bool isLocal,
                                            bool isUsingUnscaleTime) {
  // Only y is set, and it must be in place before the distance is measured.
  SetAxis(trans, 1, start, isLocal);
  return TweenMoveVelocityY(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

// ---- jumps -------------------------------------------------------------------------------------

TweenHandle TweenHelper::TweenJumpTime(SceneNode& trans, const Vec3& to, float jumpPower, int numJump, float duration,
                                       bool isLocal, bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenJump(trans, to, jumpPower, numJump, duration, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenJumpTime(SceneNode& trans, const Vec3& start, const Vec3& to, float jumpPower,
                                       int numJump, float duration, bool isLocal, bool isUsingUnscaleTime) {
  trans.SetPosition(start);
  return TweenJumpTime(trans, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenJumpVelocity(SceneNode& trans, const Vec3& to, float jumpPower, int numJump,
                                           float velocity, bool isLocal, bool isUsingUnscaleTime) {
  const float duration = DurationFromVelocity(glm::length(to - trans.position()), velocity);
  return TweenJumpTime(trans, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenJumpVelocity(SceneNode& trans, const Vec3& start, const Vec3& to, float jumpPower,
                                           int numJump, float velocity, bool isLocal, bool isUsingUnscaleTime) {
  trans.SetPosition(start);
  return TweenJumpVelocity(trans, to, jumpPower, numJump, velocity, isLocal, isUsingUnscaleTime);
}

// ---- rotation and shake ------------------------------------------------------------------------

TweenHandle TweenHelper::TweenRotate(SceneNode& trans, const Vec3& to, float duration, engine::RotateMode mode,
                                     bool isLocal, bool isUsingUnscaleTime) {
  EngineOf(trans);
  return Clocked(engine::TweenRotate(trans, to, duration, mode, isLocal), isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenRotate(SceneNode& trans, const Vec3& start, const Vec3& to, float duration,
                                     engine::RotateMode mode, bool isLocal, bool isUsingUnscaleTime) {
  // The start has to be set in the same space the tween turns in, or the rotation would begin from
  // another angle under a rotated parent.
  if (isLocal)
    trans.SetLocalEulerAngles(start);
  else
    trans.SetEulerAngles(start);
  return TweenRotate(trans, to, duration, mode, isLocal, isUsingUnscaleTime);
}

TweenHandle TweenHelper::TweenShake(SceneNode& trans, float duration, float strength, int vibrato, float randomness,
                                    bool snapping, bool fadeOut, bool isUsingUnscaleTime) {
  EngineOf(trans);
  // The single strength is spread over x, y and z alike, so the shake also has a depth part.
  return Clocked(engine::TweenShakePosition(trans, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut),
                 isUsingUnscaleTime);
}

// ---- calls and values --------------------------------------------------------------------------

TweenHandle TweenHelper::TweenDelay(float delayTime, std::function<void()> callback, bool isUsingUnscaleTime) {
  // Without a running engine the callback is dropped, not called at once, and the caller gets an
  // empty handle.
  engine::Engine* e = CurrentEngine();
  if (!e) return {};
  return e->tweens().DelayedCall(delayTime, std::move(callback), isUsingUnscaleTime);
}

// Sends whole numbers to onUpdate. No target is set here, so whatever the callback captures has to
// outlive the tween, or the caller has to kill it in time.
TweenHandle TweenHelper::TweenIntTime(int from, int to, float duration, std::function<void(int)> onUpdate) {
  engine::Engine* e = CurrentEngine();
  if (!e) return {};
  return engine::TweenInt(e->tweens(), from, to, duration, std::move(onUpdate));
}

// Velocity is counted in steps of one per second: 0 to 100 at 50 takes 2 seconds, and counting
// down takes just as long.
TweenHandle TweenHelper::TweenIntVelocity(int from, int to, float velocity, std::function<void(int)> onUpdate) {
  return TweenIntTime(from, to, DurationFromVelocity(static_cast<float>(to - from), velocity), std::move(onUpdate));
}

TweenHandle TweenHelper::TweenFloatTime(float from, float to, float duration, std::function<void(float)> onUpdate) {
  engine::Engine* e = CurrentEngine();
  if (!e) return {};
  return engine::TweenFloat(e->tweens(), from, to, duration, std::move(onUpdate));
}

// A velocity that is not positive is logged and gives a duration of zero, as in the other velocity
// forms.
TweenHandle TweenHelper::TweenFloatVelocity(float from, float to, float velocity, std::function<void(float)> onUpdate) {
  return TweenFloatTime(from, to, DurationFromVelocity(to - from, velocity), std::move(onUpdate));
}

// Pure calculation: no tween is made and no engine is needed, so it can be used in hand-written
// updates.
float TweenHelper::TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease) {
  return engine::TweenEasedValue(from, to, lifetimePercentage, ease);
}

float TweenHelper::TweenEasedValue(float from, float to, float lifetimePercentage, const engine::EaseCurve& curve) {
  return engine::TweenEasedValue(from, to, lifetimePercentage, curve);
}

// Only active tweens are touched. The handle is passed by value, so the caller's own copy is not
// cleared.
void TweenHelper::KillTween(TweenHandle tween) {
  if (!tween.IsActive()) return;
  tween.Pause();
  tween.Kill(false);
}

// Reaches every tween of the current engine, including those started without this helper.
void TweenHelper::KillAllTween() {
  if (engine::Engine* e = CurrentEngine()) e->tweens().KillAll(false);
}

// ---- presets -----------------------------------------------------------------------------------

namespace {
// Presets own their sequence through the node, so killing the node's tweens stops it too.
engine::SequenceHandle NodeSequence(SceneNode& node) {
  engine::SequenceHandle s = EngineOf(node).tweens().NewSequence();
  s.SetTarget(&node, &node);
  return s;
}
}  // namespace

// Sets the scale to zero at the call, then grows it. The ease runs a little past full size before
// it settles at 1.
TweenHandle TweenHelper::ScaleToShow(SceneNode& obj) {
  return TweenScaleTime(obj, Vec3(0), Vec3(1), 0.4f).SetEase(engine::Ease::OutBack);
}

// Sets the scale to 1 first, so a node at another size jumps there before shrinking; the ease
// swells it slightly at the beginning. The node stays active at scale zero.
TweenHandle TweenHelper::ScaleToHide(SceneNode& obj) {
  return TweenScaleTime(obj, Vec3(1), Vec3(0), 0.4f).SetEase(engine::Ease::InBack);
}

// Swings the node by 15 degrees to either side in 0.4 seconds. The middle step covers 30 degrees
// and so gets twice the time, which keeps the average speed equal. It ends at a local rotation of
// zero.
engine::SequenceHandle TweenHelper::ShakeFail(SceneNode& trans) {
  engine::SequenceHandle s = NodeSequence(trans);
  s.Append(TweenRotate(trans, Vec3(0, 0, 15), 0.1f, engine::RotateMode::Fast, true));
  s.Append(TweenRotate(trans, Vec3(0, 0, -15), 0.2f, engine::RotateMode::Fast, true));
  s.Append(TweenRotate(trans, Vec3(0, 0, 0), 0.1f, engine::RotateMode::Fast, true));
  return s;
}

// A short pulse of 0.3 seconds from the current scale up to 1.35 and then to 1, whatever the scale
// was before.
engine::SequenceHandle TweenHelper::ScaleConfirm(SceneNode& trans, std::function<void()> onComplete) {
  engine::SequenceHandle s = NodeSequence(trans);
  s.Append(TweenScale(trans, 1.35f, 0.2f));
  s.Append(TweenScale(trans, 1.0f, 0.1f));
  // Hooked to the sequence and not to its last step, so it runs once both steps are done. An empty
  // function is not attached.
  if (onComplete) s.OnComplete(std::move(onComplete));
  return s;
}

// One hop of power 3 lasting half a second; the space and the clock are left to the default
// arguments.
TweenHandle TweenHelper::JumpTo(SceneNode& trans, const Vec3& to) {
  return TweenJumpTime(trans, to, 3, 1, 0.5f);
}

engine::SequenceHandle TweenHelper::FallToGroundAnim(SceneNode& trans) {
  // Cuts off whatever is still running on the node, such as an earlier landing, so that two tweens
  // do not fight over the scale. It has to come before the new sequence is made, as that has the
  // same target and would be killed too.
  EngineOf(trans).tweens().KillTarget(&trans);
  engine::SequenceHandle s = NodeSequence(trans);
  // Squash, stretch, rest: wide and low, then narrow and tall, then scale 1, in 0.25 seconds
  // altogether. The z scale is driven to 1 as well.
  s.Append(TweenScaleTime(trans, Vec3(1.1f, 0.9f, 1), 0.1f));
  s.Append(TweenScaleTime(trans, Vec3(0.9f, 1.1f, 1), 0.1f));
  s.Append(TweenScaleTime(trans, Vec3(1, 1, 1), 0.05f));
  return s;
}

}  // namespace Tern_Library::Common
