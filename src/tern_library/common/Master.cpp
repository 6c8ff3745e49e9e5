/*
 * Stateless helpers. Time values are clamped to whole, non-negative units and split into text by
 * integer division and remainder, while the node, device, pointer and widget calls are thin layers
 * over the engine. The platform, orientation and pointer queries answer false when no engine is
 * running.
 */
#include "src/tern_library/common/Master.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Tern_Library::Common {

namespace {
int64_t WholeSeconds(double second) {
  if (!(second > 0)) return 0;  // negative and NaN alike
  // The cap must come before the cast, because converting a double beyond the int64_t range is
  // undefined. 9.0e15 also lies below 2^53, up to which a double holds every whole number exactly.
  // Infinity ends up as 9.0e15.
  return static_cast<int64_t>(std::floor(std::min(second, 9.0e15)));
}
}  // namespace

std::string Master::ConvertSecond(double second) {
  const int64_t s = WholeSeconds(second);
  if (s < 60) return fmt::format("{:02}", s);
  if (s < 3600) return fmt::format("{:02}:{:02}", s / 60, s % 60);
  // 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05".
  if (s <= 86399) return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
  // 90061 leaves a rest of 3661 after one day, which prints as "1d 01:01:01".
  const int64_t rest = s % 86400;
  return fmt::format("{}d {:02}:{:02}:{:02}", s / 86400, rest / 3600, rest / 60 % 60, rest % 60);
}

std::string Master::ConvertSecond2(double second) {
  const int64_t s = WholeSeconds(second);
  // 3725 seconds read "02:05", the same as 125 seconds.
  return fmt::format("{:02}:{:02}", s / 60 % 60, s % 60);
}

std::string Master::ConvertSecondWithPara(double second) {
  const int64_t s = WholeSeconds(second);
  if (s < 60) return fmt::format("{}s", s);
  if (s < 3600) return fmt::format("{:02}m {:02}s", s / 60, s % 60);
  if (s > 86399) return "> 2 days";
  return fmt::format("{:02}h {:02}m {:02}s", s / 3600, s / 60 % 60, s % 60);
}

std::string Master::ConvertMinute(int minute) {
  // Negative minutes count as 0 and print "0m".
  const int m = minute > 0 ? minute : 0;
  if (m < 60) return fmt::format("{}m", m);
  if (m < 1440) {
    std::string text = fmt::format("{}h", m / 60);
    if (m % 60 != 0) text += fmt::format(" {}m", m % 60);
    return text;
  }
  // 1501 gives 1 day, 25 % 24 = 1 hour and 1501 % 60 = 1 minute: "1d 1h 1m". 1445 has no odd hour
  // and gives "1d 5m".
  std::string text = fmt::format("{}d", m / 1440);
  if (m / 60 % 24 != 0) text += fmt::format(" {}h", m / 60 % 24);
  if (m % 60 != 0) text += fmt::format(" {}m", m % 60);
  return text;
}

engine::SceneNode* Master::GetChildByName(engine::SceneNode* parent, std::string_view childName) {
  return parent ? parent->FindInHierarchy(childName) : nullptr;
}

bool Master::IsAndroid() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return false;
  return e->device().platform == "Android" || !e->device().isMobile;
}

bool Master::IsPortrait() {
  engine::Engine* e = engine::Engine::Current();
  return e && e->device().isPortrait();
}

bool Master::HasTouchScreen() {
  engine::Engine* e = engine::Engine::Current();
  const engine::Input* input = e ? e->Service<engine::Input>() : nullptr;
  if (!input) return false;
  // The pointer list keeps the ones that ended this frame; only those still down count.
  for (const engine::Pointer& p : input->pointers())
    if (p.phase != engine::PointerPhase::Ended && p.phase != engine::PointerPhase::Canceled) return true;
  return false;
}

std::string Master::ColorRichText(const std::string& st, const std::string& hexaColor) {
  // The # is added here, so hexaColor must come without it.
  return "<color=#" + hexaColor + ">" + st + "</color>";
}

void Master::ChangeAlpha(engine::Image& image, float a) {
  image.colour.a = a;
}

void Master::ChangeAlpha(engine::Label& text, float a) {
  text.colour.a = a;
}

engine::Canvas* Master::GetTopmostCanvas(const engine::Component& component) {
  return engine::Canvas::RootOf(component.node());
}

engine::Canvas* Master::GetNearestCanvas(const engine::Component& component) {
  // The walk starts at the component's own node, so with nested canvases the innermost one wins,
  // where GetTopmostCanvas gives the outermost.
  for (engine::SceneNode* n = &component.node(); n; n = n->parent())
    if (auto* c = n->GetComponent<engine::Canvas>()) return c;
  return nullptr;
}

void Master::SetPivot(engine::RectTransform& rectTransform, engine::Vec2 pivot) {
  rectTransform.SetPivot(pivot, true);
}

int Master::AddEventTriggerListener(engine::EventTrigger& trigger, engine::EventTriggerType eventType,
                                    std::function<void(engine::PointerEventData&)> callback,
                                    const engine::Object* owner) {
  // Keep the returned id together with eventType: ids are unique only within one type, so removal
  // needs the same pair.
  return trigger.AddListener(eventType, std::move(callback), owner);
}

bool Master::RemoveEventTriggerListener(engine::EventTrigger& trigger, engine::EventTriggerType eventType,
                                        int listenerId) {
  return trigger.RemoveListener(eventType, listenerId);
}

void Master::RemoveAllEventTriggerListener(engine::EventTrigger& trigger, engine::EventTriggerType eventType) {
  trigger.RemoveAllListeners(eventType);
}

}  // namespace Tern_Library::Common
