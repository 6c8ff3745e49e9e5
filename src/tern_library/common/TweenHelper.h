#pragma once
// Ready-made tweens over the engine's tweening library. Every operation returns the library's
// handle, so callers can chain settings, wait for completion or kill it. Three things are added:
// a flag to run on real time instead of the game clock, velocity variants that turn a speed into
// a duration from the distance to travel, and a few presets with fixed timings.
//
// TweenHelper is also the configuration asset "Configs SO", loaded on first use.
//
// Overloads with a `start` set the value first (for alpha only the alpha channel) and, in the
// velocity variants, measure the distance from it. Every tween belongs to the component or node
// it animates: it stops silently when that goes, and KillTarget(&target) stops it. The engine has
// no sprite renderer, so the sprite-renderer variants of the alpha and colour tweens are absent.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenEngine.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class SceneNode;
}  // namespace engine

namespace Tern_Library::Common {

class TweenHelper {
 public:
  /// Fixed resource name of the configuration asset.
  static constexpr const char* kAssetName = "Configs SO";

  /// The configuration asset of the running engine, loaded (and the library set up) on first
  /// use; null, with a logged error, when the asset is missing.
  static TweenHelper* Ins();
  /// Forces the first-use set-up.
  static void Setup();

  // Image fill amount.
  static engine::TweenHandle TweenFillImageTime(engine::Image& image, float to, float duration,
                                                bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenFillImageTime(engine::Image& image, float start, float to, float duration,
                                                bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenFillImageVelocity(engine::Image& image, float to, float velocity,
                                                    bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenFillImageVelocity(engine::Image& image, float start, float to, float velocity,
                                                    bool isUsingUnscaleTime = false);

  // Alpha, keeping the colour.
  static engine::TweenHandle TweenChangeAlphaImage(engine::Image& image, float to, float duration,
                                                   bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenChangeAlphaImage(engine::Image& image, float start, float to, float duration,
                                                   bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenChangeAlphaText(engine::Label& text, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenChangeAlphaText(engine::Label& text, float start, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenChangeAlphaCanvasGroup(engine::CanvasGroup& group, float to, float duration,
                                                         bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenChangeAlphaCanvasGroup(engine::CanvasGroup& group, float start, float to,
                                                         float duration, bool isUsingUnscaleTime = false);
  /// Closes a panel: `group` stops taking pointers at once and fades out on unscaled time, then
  /// `panel` goes inactive (unless it is gone by then). A fade already running on `group` stops.
  static void FadeOutAndDeactivate(engine::CanvasGroup& group, engine::SceneNode& panel, float duration);

  // Colour.
  static engine::TweenHandle TweenColorImage(engine::Image& image, const engine::Colour& to, float duration,
                                             bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenColorImage(engine::Image& image, const engine::Colour& start,
                                             const engine::Colour& to, float duration, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenerColorText(engine::Label& text, const engine::Colour& to, float duration,
                                              bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenerColorText(engine::Label& text, const engine::Colour& start,
                                              const engine::Colour& to, float duration,
                                              bool isUsingUnscaleTime = false);

  /// Types `st` into the label, linearly, letter by letter; rich-text tags appear whole, never
  /// cut, and take no time of their own.
  static engine::TweenHandle TweenRunTextTime(engine::Label& text, const std::string& st, float duration,
                                              bool isUsingUnscaleTime = false);
  /// The same, lasting the length of `st` (in characters, tags included) times `secondPerLetter`.
  static engine::TweenHandle TweenRunTextVelocity(engine::Label& text, const std::string& st, float secondPerLetter,
                                                  bool isUsingUnscaleTime = false);

  // Rectangle size delta; the Y variant keeps X as it is while it runs.
  static engine::TweenHandle TweenSizeDelta(engine::RectTransform& rect, const engine::Vec2& to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenSizeDelta(engine::RectTransform& rect, const engine::Vec2& start,
                                            const engine::Vec2& to, float duration, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenSizeDeltaY(engine::RectTransform& rect, float to, float duration,
                                             bool isUsingUnscaleTime = false);

  // Anchored position of a rectangle; the one-axis variants keep the other axis as it is.
  static engine::TweenHandle TweenMoveAnchorTime(engine::RectTransform& rect, const engine::Vec2& to, float duration,
                                                 bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorTime(engine::RectTransform& rect, const engine::Vec2& start,
                                                 const engine::Vec2& to, float duration,
                                                 bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorVelocity(engine::RectTransform& rect, const engine::Vec2& to,
                                                     float velocity, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorVelocity(engine::RectTransform& rect, const engine::Vec2& start,
                                                     const engine::Vec2& to, float velocity,
                                                     bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorTimeX(engine::RectTransform& rect, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorTimeX(engine::RectTransform& rect, float start, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorVelocityX(engine::RectTransform& rect, float to, float velocity,
                                                      bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorVelocityX(engine::RectTransform& rect, float start, float to,
                                                      float velocity, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorTimeY(engine::RectTransform& rect, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorTimeY(engine::RectTransform& rect, float start, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorVelocityY(engine::RectTransform& rect, float to, float velocity,
                                                      bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveAnchorVelocityY(engine::RectTransform& rect, float start, float to,
                                                      float velocity, bool isUsingUnscaleTime = false);

  // Orthographic size of a camera.
  static engine::TweenHandle TweenOrthoCameraSize(engine::Camera& camera, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenOrthoCameraSizeVelocity(engine::Camera& camera, float to, float velocity,
                                                          bool isUsingUnscaleTime = false);

  // Local scale. A uniform value v means (v, v, v).
  static engine::TweenHandle TweenScaleTime(engine::SceneNode& trans, const engine::Vec3& to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenScaleTime(engine::SceneNode& trans, const engine::Vec3& start, const engine::Vec3& to,
                                            float duration, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenScaleTime(engine::SceneNode& trans, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenScaleTime(engine::SceneNode& trans, float start, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenScale(engine::SceneNode& trans, float to, float duration,
                                        bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenScale(engine::SceneNode& trans, float start, float to, float duration,
                                        bool isUsingUnscaleTime = false);
  /// Scale Y only; X and Z keep whatever they are while it runs.
  static engine::TweenHandle TweenScaleY(engine::SceneNode& trans, float to, float duration,
                                         bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenScaleY(engine::SceneNode& trans, float start, float to, float duration,
                                         bool isUsingUnscaleTime = false);
  /// Uniform scale at `velocity` per second, the distance measured on X.
  static engine::TweenHandle TweenScaleVelocity(engine::SceneNode& trans, float to, float velocity,
                                                bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenScaleVelocity(engine::SceneNode& trans, float start, float to, float velocity,
                                                bool isUsingUnscaleTime = false);

  // Position (world, or local with isLocal).
  static engine::TweenHandle TweenMoveTime(engine::SceneNode& trans, const engine::Vec3& to, float duration,
                                           bool isLocal = false, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveTime(engine::SceneNode& trans, const engine::Vec3& start, const engine::Vec3& to,
                                           float duration, bool isLocal = false, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveVelocity(engine::SceneNode& trans, const engine::Vec3& to, float velocity,
                                               bool isLocal = false, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveVelocity(engine::SceneNode& trans, const engine::Vec3& start,
                                               const engine::Vec3& to, float velocity, bool isLocal = false,
                                               bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveVelocityX(engine::SceneNode& trans, float to, float velocity,
                                                bool isLocal = false, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveVelocityX(engine::SceneNode& trans, float start, float to, float velocity,
                                                bool isLocal = false, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveVelocityY(engine::SceneNode& trans, float to, float velocity,
                                                bool isLocal = false, bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenMoveVelocityY(engine::SceneNode& trans, float start, float to, float velocity,
                                                bool isLocal = false, bool isUsingUnscaleTime = false);

  // Jumps. A `start` is a world position and the velocity distance is measured in world space,
  // even for local jumps.
  static engine::TweenHandle TweenJumpTime(engine::SceneNode& trans, const engine::Vec3& to, float jumpPower,
                                           int numJump, float duration, bool isLocal = false,
                                           bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenJumpTime(engine::SceneNode& trans, const engine::Vec3& start, const engine::Vec3& to,
                                           float jumpPower, int numJump, float duration, bool isLocal = false,
                                           bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenJumpVelocity(engine::SceneNode& trans, const engine::Vec3& to, float jumpPower,
                                               int numJump, float velocity, bool isLocal = false,
                                               bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenJumpVelocity(engine::SceneNode& trans, const engine::Vec3& start,
                                               const engine::Vec3& to, float jumpPower, int numJump, float velocity,
                                               bool isLocal = false, bool isUsingUnscaleTime = false);

  /// Rotation to Euler angles; a `start` sets the Euler angles of the same space first.
  static engine::TweenHandle TweenRotate(engine::SceneNode& trans, const engine::Vec3& to, float duration,
                                         engine::RotateMode mode = engine::RotateMode::Fast, bool isLocal = false,
                                         bool isUsingUnscaleTime = false);
  static engine::TweenHandle TweenRotate(engine::SceneNode& trans, const engine::Vec3& start, const engine::Vec3& to,
                                         float duration, engine::RotateMode mode = engine::RotateMode::Fast,
                                         bool isLocal = false, bool isUsingUnscaleTime = false);

  /// Shakes the position and comes back to where it was.
  static engine::TweenHandle TweenShake(engine::SceneNode& trans, float duration, float strength = 1, int vibrato = 10,
                                        float randomness = 90, bool snapping = false, bool fadeOut = true,
                                        bool isUsingUnscaleTime = false);

  /// Calls `callback` after `delayTime` seconds.
  static engine::TweenHandle TweenDelay(float delayTime, std::function<void()> callback,
                                        bool isUsingUnscaleTime = false);

  // Virtual values on the game clock, passed to `onUpdate` at every step.
  static engine::TweenHandle TweenIntTime(int from, int to, float duration, std::function<void(int)> onUpdate);
  static engine::TweenHandle TweenIntVelocity(int from, int to, float velocity, std::function<void(int)> onUpdate);
  static engine::TweenHandle TweenFloatTime(float from, float to, float duration, std::function<void(float)> onUpdate);
  static engine::TweenHandle TweenFloatVelocity(float from, float to, float velocity,
                                                std::function<void(float)> onUpdate);

  /// The eased value between `from` and `to` at `lifetimePercentage` (0..1) of a tween.
  static float TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease);
  static float TweenEasedValue(float from, float to, float lifetimePercentage, const engine::EaseCurve& curve);

  /// Stops a running tween without completing it; nothing happens for ended or empty handles.
  static void KillTween(engine::TweenHandle tween);
  /// Stops every tween without completing it.
  static void KillAllTween();

  // Presets, all on the game clock.
  /// Local scale 0 to 1 in 0.4 s, overshooting at the end.
  static engine::TweenHandle ScaleToShow(engine::SceneNode& obj);
  /// Local scale 1 to 0 in 0.4 s, pulling back first.
  static engine::TweenHandle ScaleToHide(engine::SceneNode& obj);
  /// A head shake: local Z rotation to 15, to -15, back to 0 (0.1 s, 0.2 s, 0.1 s).
  static engine::SequenceHandle ShakeFail(engine::SceneNode& trans);
  /// Uniform scale to 1.35 in 0.2 s, back to 1 in 0.1 s, then `onComplete`.
  static engine::SequenceHandle ScaleConfirm(engine::SceneNode& trans, std::function<void()> onComplete = {});
  /// World-space jump to `to`: power 3, one hop, 0.5 s.
  static engine::TweenHandle JumpTo(engine::SceneNode& trans, const engine::Vec3& to);
  /// Kills the node's running tweens, then squashes and stretches it as it lands.
  static engine::SequenceHandle FallToGroundAnim(engine::SceneNode& trans);

  template <class V>
  void VisitFields(V&) {}

 private:
  static float DurationFromVelocity(float distance, float velocity);
};

}  // namespace Tern_Library::Common
